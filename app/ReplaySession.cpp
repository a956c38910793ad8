#include "app/ReplaySession.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "replay/ReplayTap.h"
#include "game/frontend/GuiManager.h"
#include "game/frontend/SongsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Renderer.h"
#include "scene/GameScene.h"

namespace app {

namespace {
// A replay in a window holds its last picture (the game-over screen) this long before it closes.
constexpr long long kHoldTicks = 180;
}  // namespace

bool ReplaySession::WritesPlayerReplays(const Options& o) {
    return o.replay.empty() && MayWritePlayerData(o);
}

bool ReplaySession::Load() {
    if (o_.replay.empty()) return true;
    replay::Replay r;
    if (std::string why = replay::LoadReplay(o_.replay, r); !why.empty()) {
        platform::Log::Error(why);
        return false;
    }
    if (r.game != replay::GameVersion()) {
        platform::Log::Error(o_.replay + ": recorded by version " + r.game +
                             " of the game, this is version " + replay::GameVersion() + "; it cannot be played here");
        return false;
    }
    replay_ = std::move(r);
    return true;
}

void ReplaySession::ConfigureHost(platform::HostConfig& cfg) const {
    if (!replay_) return;
    cfg.seed = replay_->seed;
    cfg.prefsFile.clear();  // a replay never touches the player's preferences
}

void ReplaySession::HostReady(platform::Host& host) {
    platform::Prefs& prefs = host.prefs();
    if (replay_) {
        prefs.DeleteAll();
        for (auto& [key, value] : replay_->prefs.items()) {
            if (value.is_string())
                prefs.SetString(key, value.get<std::string>());
            else if (value.is_number_integer())
                prefs.SetInt(key, value.get<int>());
            else
                prefs.SetFloat(key, value.get<float>());
        }
        return;
    }
    header_.seed = host.config().seed;
    header_.fps = host.config().tickRate;
    header_.prefs = nlohmann::json::object();
    for (const auto& entry : prefs.values()) {
        std::visit([&](const auto& v) { header_.prefs[entry.first] = v; }, entry.second);
    }
}

void ReplaySession::ConfigureSetup(scene::Setup& setup) {
    if (replay_) {
        const replay::Replay& r = *replay_;
        setup.width = r.width;
        setup.height = r.height;
        setup.musicDir = r.music;
        setup.ads.sim = r.ads == "sim";
        const nlohmann::json& f = r.adsFaults;
        setup.ads.network.loadFailRate = f.value("load", 0.0f);
        setup.ads.network.showFailRate = f.value("show", 0.0f);
        setup.ads.network.noFillRate = f.value("nofill", 0.0f);
        setup.ads.network.seed = f.value("seed", r.seed);
        // The advert settings it was played with, not this machine's ads.json.
        if (r.format >= 2) setup.ads.config = r.adsConfig;
        setup.addInput = [this](platform::Host& host) {
            player_ = &host.AddService<replay::ReplayPlayer>(*replay_);
            // Scripted clicks of the recording land on the same ticks, the same way.
            if (auto* input = host.GetService<platform::ScriptedInput>())
                for (const auto& [tick, id] : replay_->clicks) input->ClickAt(tick, id);
        };
        return;
    }
    header_.width = setup.width;
    header_.height = setup.height;
    std::error_code ec;  // a folder named relative to where the game started
    header_.music = setup.musicDir.empty() ? std::string() : std::filesystem::absolute(setup.musicDir, ec).string();
    header_.ads = setup.ads.sim ? "sim" : "off";
    header_.adsFaults = {{"load", setup.ads.network.loadFailRate},
                         {"show", setup.ads.network.showFailRate},
                         {"nofill", setup.ads.network.noFillRate},
                         {"seed", setup.ads.network.seed}};
    std::optional<replay::ReplayStore> store;
    if (WritesPlayerReplays(o_))
        store.emplace(o_.prefs.empty() ? replay::ReplayStore::DefaultFolder()
                                       : std::filesystem::path(o_.prefs).parent_path() / "replays");
    setup.addInput = [this, store](platform::Host& host) {
        recorder_ = &host.AddService<replay::ReplayRecorder>(header_, o_.record, store);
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
    else if (!found->audio || replay::HashFile(found->audio->path()) != replay_->songHash)
        why = "its song \"" + replay_->songName + "\" has other audio here than when it was recorded";
    if (why.empty()) return true;
    platform::Log::Error(o_.replay + ": " + why + "; it cannot be played here");
    return false;
}

void ReplaySession::Started(platform::Host& host) {
#ifdef __EMSCRIPTEN__
    return;  // a page cannot start a game of its own to watch in
#endif
    // A replay's own presses of the button do nothing: what it shows is already decided.
    game::GuiManager::onWatchReplay.Subscribe([this] {
        if (!replay_) watchAsked_ = true;
    });
}

long long ReplaySession::Frames(long long requested, bool window) const {
    if (!replay_ || requested >= 0) return requested;
    return replay_->ticks + (window ? kHoldTicks : 0);
}

void ReplaySession::BeforeFrame(platform::Host& host) {
    if (!replay_) return;
    if (auto* renderer = host.GetService<platform::Renderer>())
        renderer->SetSkipDrawing(host.time().frameCount < replay_->runStart);
}

bool ReplaySession::Hurrying(platform::Host& host) const {
    return replay_ && host.time().frameCount < replay_->runStart;
}

void ReplaySession::AfterFrame(platform::Host& host) {
    ReapWatch(false);
    if (!watchAsked_) return;
    watchAsked_ = false;
    if (watchPid_ > 0) return;  // one at a time
    Watch(host);
}

void ReplaySession::Watch(platform::Host& host) {
    const replay::Replay* run = recorder_ && recorder_->lastRun() ? &*recorder_->lastRun() : nullptr;
    if (!run) {
        platform::Log::Warning("no replay of this run to watch");
        return;
    }
    std::string file = (std::filesystem::temp_directory_path() / "ticles-watch-XXXXXX.json").string();
    int fd = ::mkstemps(file.data(), 5);
    if (fd < 0) {
        platform::Log::Warning("cannot watch the replay: no temporary file (" +
                               std::string(std::strerror(errno)) + ")");
        return;
    }
    ::close(fd);
    if (!replay::SaveReplay(file, *run)) {
        ::unlink(file.c_str());
        return;
    }
    // The replay plays in a game of its own, so that this one keeps its state and its window.
    std::error_code ec;
    std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const auto* renderer = host.GetService<platform::Renderer>();
    std::vector<std::string> args = {"ticles", "--replay", file, "--quiet"};
    watchHeadless_ = !renderer || !renderer->hasWindow();
    if (watchHeadless_) args.push_back("--headless");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = ec ? ENOENT : ::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        platform::Log::Warning("cannot watch the replay: " + std::string(std::strerror(rc)));
        ::unlink(file.c_str());
        return;
    }
    watchPid_ = pid;
    watchFile_ = file;
}

void ReplaySession::ReapWatch(bool wait) {
    if (watchPid_ <= 0) return;
    int status = 0;
    if (::waitpid(watchPid_, &status, wait ? 0 : WNOHANG) == 0) return;
    watchPid_ = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        platform::Log::Warning(
            "the replay of the run could not be played (" +
            (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status)) : std::string("killed")) +
            ")");
    ::unlink(watchFile_.c_str());
    watchFile_.clear();
}

bool ReplaySession::Finish(platform::Host& host) {
    if (recorder_) recorder_->Finish(host);
    // A headless watch ends by itself soon: it is waited for. One in a window keeps its window
    // and its file (it may not have read it yet).
    ReapWatch(watchHeadless_);
    return !recorder_ || recorder_->recordWritten();
}

}  // namespace app
