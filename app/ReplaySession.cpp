#include "app/ReplaySession.h"

#include "app/ReplayTap.h"
#include "game/frontend/SongsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "scene/GameScene.h"

namespace app {

bool ReplaySession::WritesPlayerReplays(const Options& o) {
    if (!o.replay.empty() || o.prefsInMemory) return false;
    return !(o.demo || o.autoplay) || !o.prefs.empty() || !o.record.empty();
}

bool ReplaySession::Load() {
    if (o_.replay.empty()) return true;
    Replay r;
    if (std::string why = LoadReplay(o_.replay, r); !why.empty()) {
        platform::Log::Error(why);
        return false;
    }
    if (r.game != GameVersion()) {
        platform::Log::Error(o_.replay + ": recorded by version " + r.game +
                             " of the game, this is version " + GameVersion() + "; it cannot be played here");
        return false;
    }
    replay_ = std::move(r);
    return true;
}

void ReplaySession::ConfigureHost(platform::HostConfig& cfg) const {
    if (!replay_) return;
    cfg.seed = replay_->seed;
    cfg.fps = replay_->fps;
    cfg.prefsFile.clear();  // a replay never touches the player's preferences
}

void ReplaySession::HostReady(platform::Host& host) {
    platform::Prefs& prefs = host.prefs();
    if (replay_) {
        prefs.DeleteAll();
        for (auto& [key, value] : replay_->prefs.items()) {
            if (value.is_string())
                prefs.SetString(key, value.get<std::string>());
            else
                prefs.SetInt(key, value.get<int>());
        }
        return;
    }
    header_.seed = host.config().seed;
    header_.fps = host.config().fps;
    header_.prefs = nlohmann::json::object();
    for (const auto& [key, value] : prefs.values()) {
        if (const int* i = std::get_if<int>(&value))
            header_.prefs[key] = *i;
        else
            header_.prefs[key] = std::get<std::string>(value);
    }
}

void ReplaySession::ConfigureSetup(scene::Setup& setup) {
    if (replay_) {
        const Replay& r = *replay_;
        setup.width = r.width;
        setup.height = r.height;
        setup.musicDir = r.music;
        setup.ads.sim = r.ads == "sim";
        const nlohmann::json& f = r.adsFaults;
        setup.ads.network.loadFailRate = f.value("load", 0.0f);
        setup.ads.network.showFailRate = f.value("show", 0.0f);
        setup.ads.network.noFillRate = f.value("nofill", 0.0f);
        setup.ads.network.seed = f.value("seed", r.seed);
        setup.addInput = [this](platform::Host& host) {
            player_ = &host.AddService<ReplayPlayer>(*replay_);
            // Scripted clicks of the recording land on the same ticks, the same way.
            if (auto* input = host.GetService<platform::ScriptedInput>())
                for (const auto& [tick, id] : replay_->clicks) input->ClickAt(tick, id);
        };
        return;
    }
    header_.width = setup.width;
    header_.height = setup.height;
    header_.music = setup.musicDir;
    header_.ads = setup.ads.sim ? "sim" : "off";
    header_.adsFaults = {{"load", setup.ads.network.loadFailRate},
                         {"show", setup.ads.network.showFailRate},
                         {"nofill", setup.ads.network.noFillRate},
                         {"seed", setup.ads.network.seed}};
    for (const auto& [id, frame] : o_.clicks) header_.clicks.emplace_back(frame, id);
    std::optional<ReplayStore> store;
    if (WritesPlayerReplays(o_))
        store.emplace(o_.prefs.empty() ? ReplayStore::DefaultFolder()
                                       : std::filesystem::path(o_.prefs).parent_path() / "replays");
    setup.addInput = [this, store](platform::Host& host) {
        recorder_ = &host.AddService<ReplayRecorder>(header_, o_.record, store);
    };
}

bool ReplaySession::CheckSong(platform::Host& host) {
    if (!replay_ || replay_->songName.empty()) return true;
    const game::SongsManager* songs = game::SongsManager::instance();
    const game::SongDTO* found = nullptr;
    if (songs)
        for (const game::SongDTO& s : songs->songs)
            if (s.name == replay_->songName) found = &s;
    std::string why;
    if (!found)
        why = "its song \"" + replay_->songName + "\" is not in this game's song list";
    else if (!found->audio || HashFile(found->audio->path()) != replay_->songHash)
        why = "its song \"" + replay_->songName + "\" has other audio here than when it was recorded";
    if (why.empty()) return true;
    platform::Log::Error(o_.replay + ": " + why + "; it cannot be played here");
    return false;
}

long long ReplaySession::Frames(long long requested) const {
    if (!replay_ || requested >= 0) return requested;
    return replay_->ticks;
}

bool ReplaySession::Finished(platform::Host& host) const {
    return player_ && player_->done(host);
}

void ReplaySession::Finish(platform::Host& host) {
    if (recorder_) recorder_->Finish(host);
}

}  // namespace app
