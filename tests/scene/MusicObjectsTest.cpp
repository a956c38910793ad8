/*
 * Checks the music from two sides: the objects in a scene, and a whole run started through the
 * app's options. The first test plays a clip made in memory, loads the scene again and expects the
 * same manager to go on playing from where it was. The second writes a preference file, runs the
 * app headless, then compares the beat events in the trace with the counts in the state dump. It
 * needs the generated songs on disk and is skipped without them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Options.h"
#include "game/music/BeatDetection.h"
#include "game/music/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "scene/GameScene.h"
#include "scene/MusicObjects.h"

namespace fs = std::filesystem;

namespace {

TEST(MusicObjectsTest, TheSoundManagerAndItsSongSurviveAReload) {
    platform::Host host;
    scene::Setup setup;
    scene::Install(host, setup);
    host.scene().LoadScene(scene::kGameSceneIndex);
    host.RunFrame();

    game::SoundManager* sm = game::SoundManager::instance();
    ASSERT_NE(sm, nullptr);
    platform::GameObject& obj = sm->gameObject();
    auto sources = obj.GetComponents<platform::AudioSource>();
    // One source for the music and the rest for effects.
    ASSERT_EQ(sources.size(), 1u + scene::kEffectSources);
    EXPECT_EQ(sm->musicSource.get(), sources[0]);  // the first source is the one the detector reads
    EXPECT_EQ(sm->efxSource.size(), static_cast<size_t>(scene::kEffectSources));
    auto* detector = obj.GetComponent<game::BeatDetection>();
    ASSERT_NE(detector, nullptr);
    EXPECT_EQ(detector->beatMode, game::BeatDetection::beatmode::Both);

    // Four seconds of mono sound, longer than the second and a half played below, so the clip
    // cannot run out before the checks.
    std::vector<float> pcm(48000 * 4, 0.1f);
    sm->PlayMusic(platform::AudioClip::FromSamples("song", std::move(pcm), 1, 48000));
    for (int i = 0; i < 60; ++i) host.RunFrame();
    const float position = sm->musicSource->time();

    host.scene().LoadScene(scene::kGameSceneIndex);  // a new run
    for (int i = 0; i < 30; ++i) host.RunFrame();
    EXPECT_EQ(game::SoundManager::instance(), sm);
    // The instance alone would not reveal a second manager created by the reload, so the objects
    // are counted by name.
    int managers = 0;
    host.scene().ForEachObject([&](platform::GameObject& o) { managers += o.name() == "SoundManager"; });
    EXPECT_EQ(managers, 1);
    EXPECT_TRUE(sm->musicSource->isPlaying());
    // Thirty frames at 60 a second are 0.5 s. From about 1.0 the song should stand near 1.5; one
    // restarted by the reload would stand near 0.5, far outside the tolerance.
    EXPECT_NEAR(sm->musicSource->time(), position + 0.5f, 0.05f);

    nlohmann::json state = host.DumpState();
    EXPECT_EQ(state["music"]["clip"], "song");
    EXPECT_EQ(state["music"]["playing"], true);
    for (const char* key : {"kick", "snare", "hat", "energy", "THEKICK", "THESNARE", "THEHIT", "THEENERGY"})
        EXPECT_TRUE(state["beat"].contains(key)) << key;
}

// The whole game, headless, with the generated song set as the player's music and one song
// selected: that song plays from the start of the run and the trace shows its beats.
TEST(MusicObjectsTest, AHeadlessRunTracesTheBeatsOfTheSelectedSong) {
    const fs::path songs = fs::path(TICLES_BINARY_DIR) / "songs";
    if (!fs::exists(songs / "sugar-rush.ogg")) GTEST_SKIP() << "no generated songs in " << songs;
    // The process id keeps test processes running at the same time from sharing files.
    const std::string stem =
        (fs::temp_directory_path() / ("ticles-music-" + std::to_string(::getpid()))).string();
    const fs::path trace = stem + ".jsonl", dump = stem + ".json", prefs = stem + "-prefs.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // app reads it.
    std::ofstream(prefs) << R"({"selectedSong": "sugar-rush"})";

    std::vector<std::string> args = {
        "ticles",  "--headless",   "--quiet",      "--prefs",           prefs.string(),
        "--music", songs.string(), "--click",      "btnPortadaPlay@30", "--frames",
        "400",     "--trace",      trace.string(), "--dump-state",      dump.string()};
    // These pointers borrow from `args`, which must stay unchanged while they are in use.
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    app::ParseResult r = app::ParseOptions(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(r.options);
    testing::internal::CaptureStderr();  // the library reports the non-sound files it skips
    ASSERT_EQ(app::Run(*r.options), 0);
    testing::internal::GetCapturedStderr();

    std::map<std::string, int> kinds;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line);
        if (e["event"] == "beat") {
            ++kinds[e["kind"].get<std::string>()];
            EXPECT_GT(e["frame"].get<int>(), 30);  // nothing plays before the run starts
        }
    }
    nlohmann::json state = nlohmann::json::parse(std::ifstream(dump));
    // Removed before the last expectations, so a failure there leaves no files behind.
    for (const fs::path& f : {trace, dump, prefs}) fs::remove(f);
    EXPECT_EQ(state["music"]["clip"], "sugar-rush");
    for (const char* kind : {"kick", "snare", "hat", "energy"}) {
        // A kind with no events is inserted here as 0, so it fails the check instead of being
        // missed.
        EXPECT_GT(kinds[kind], 0) << kind;
        EXPECT_EQ(state["beat"][kind], kinds[kind]) << kind;
    }
}

}  // namespace
