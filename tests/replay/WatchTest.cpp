// Replays watched and exported inside the running game: the watched game is the replay's game
// tick for tick, and the player's game comes back as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "replay/Replay.h"
#include "replay/ReplayGame.h"
#include "replay/ReplayMenu.h"
#include "replay/Watch.h"
#include "scene/GameScene.h"
#include "scene/ReplayScreens.h"
#include "tests/support/RunGame.h"
#include "tests/support/TraceFiles.h"

namespace fs = std::filesystem;

namespace {

using testing_support::RunArgs;
using testing_support::Slurp;
using testing_support::Write;

// The trace without the lines of button presses (the watch's own press is one).
std::string WithoutButtons(const std::string& trace) {
    std::istringstream in(trace);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.find(R"("event":"button")") == std::string::npos) out += line + "\n";
    return out;
}

class WatchTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 0);
        dir_ = fs::temp_directory_path() / ("ticles-watch-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    // A session that dies, spends a life, dies again to the game-over screen; `extra` is added.
    static int Session(const std::string& name, std::vector<std::string> extra) {
        fs::create_directories(dir_ / name);
        Write(dir_ / name / "prefs.json", R"({"lives": 2, "music_volume": 0.7})");
        std::vector<std::string> args =
            testing_support::ContinueSession((dir_ / name / "prefs.json").string());
        args.insert(args.end(),
                    {"--trace", (dir_ / name / "trace.jsonl").string(), "--dump-state",
                     (dir_ / name / "state.json").string(), "--record", (dir_ / name / "rec.json").string()});
        args.insert(args.end(), extra.begin(), extra.end());
        return RunArgs(args);
    }

    static inline fs::path dir_;
};

// The player's game is untouched by watching its last run: the same trace, the same state at
// the end and a preference file identical byte for byte to a session that did not watch. No
// temporary folder is needed (here TMPDIR names nothing).
TEST_F(WatchTest, WatchingLeavesThePlayersGameAsItWas) {
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ASSERT_EQ(Session("plain", {}), 0);
    setenv("TMPDIR", (dir_ / "no-such-folder").c_str(), 1);
    std::string err;
    int rc = Session("watched", {"--click", "btn-go-watch@1470"});
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_EQ(rc, 0);
    const std::string watched = Slurp(dir_ / "watched" / "trace.jsonl");
    ASSERT_NE(watched.find(R"("id":"btn-go-watch")"), std::string::npos);
    EXPECT_EQ(WithoutButtons(watched), WithoutButtons(Slurp(dir_ / "plain" / "trace.jsonl")));
    EXPECT_EQ(Slurp(dir_ / "watched" / "state.json"), Slurp(dir_ / "plain" / "state.json"));
    EXPECT_EQ(Slurp(dir_ / "watched" / "prefs.json"), Slurp(dir_ / "plain" / "prefs.json"));
}

// A replay played by a game of its own beside a running game (in the middle of its own run)
// gives the trace a headless replay gives, and the running game then goes on as if nothing had
// happened.
TEST_F(WatchTest, AGameInsideTheGameIsTheReplaysGame) {
    ASSERT_EQ(Session("rec", {}), 0);
    const fs::path rec = dir_ / "rec" / "rec.json";
    ASSERT_EQ(RunArgs({"--headless", "--replay", rec.string(), "--trace", (dir_ / "alone.jsonl").string()}),
              0);
    replay::Replay r;
    ASSERT_EQ(replay::LoadReplay(rec, r), "");

    auto runLive = [](bool watch, const fs::path& trace, const replay::Replay* recorded,
                      const fs::path& inside) {
        platform::HostConfig cfg;
        cfg.seed = 9;
        platform::Host live(cfg);
        EXPECT_TRUE(live.trace().Open(trace));
        auto& input = live.AddService<platform::ScriptedInput>();
        input.ClickAt(60, "btnPortadaPlay");
        input.PressAt(100);
        scene::Setup setup;
        scene::Install(live, setup);
        live.scene().LoadScene(scene::kGameSceneIndex);
        for (int i = 0; i < 400; ++i) live.RunTick();
        if (watch) {
            std::string why;
            replay::ReplayGame::Options options;
            options.trace = inside.string();
            auto game = replay::ReplayGame::Open(*recorded, options, why);
            ASSERT_TRUE(game) << why;
            while (!game->SkipToRun(1.0)) {
            }
            EXPECT_GT(game->runTick(), recorded->runStart);
            while (!game->ended()) game->Tick();
            game->host().trace().Close();
        }
        for (int i = 0; i < 400; ++i) live.RunTick();
        live.trace().Close();
    };
    runLive(false, dir_ / "live-plain.jsonl", nullptr, {});
    runLive(true, dir_ / "live-watched.jsonl", &r, dir_ / "inside.jsonl");
    EXPECT_EQ(Slurp(dir_ / "inside.jsonl"), Slurp(dir_ / "alone.jsonl"));
    EXPECT_EQ(Slurp(dir_ / "live-watched.jsonl"), Slurp(dir_ / "live-plain.jsonl"));
}

}  // namespace

namespace {

// A first run shows its hint lines in the world's top third: the REPLAY badge stays clear of
// the band they scroll through, so both read. With TICLES_SHOTS_DIR set, keeps the picture.
void ExpectTheBadgeClearOfTheHints(replay::Watch& watch) {
    platform::Scene& scene = watch.game().host().scene();
    platform::GameObject* badge = scene.Find("replay-badge");
    platform::Camera* camera = platform::Camera::FindMain(scene);
    ASSERT_TRUE(badge && camera);
    const int w = camera->pixelWidth(), h = camera->pixelHeight();
    const platform::ScreenRect b = badge->GetComponent<platform::UiRect>()->Resolve(w, h);
    int hints = 0;
    scene.ForEachObject([&](platform::GameObject& o) {
        auto* text = o.GetComponent<platform::TextRenderer>();
        if (o.name() != "tutorial-hint" || !o.activeInHierarchy() || !text) return;
        ++hints;
        const float y =
            (1 - camera->WorldToViewportPoint(o.transform().position()).y) * static_cast<float>(h);
        const float half = text->fontSize * camera->pixelsPerUnit() / 2 + 4;  // the line, a little air
        EXPECT_TRUE(b.y > y + half || b.y + b.h < y - half)
            << "badge rows " << b.y << " to " << b.y + b.h << ", hint \"" << text->text << "\" at row " << y;
    });
    EXPECT_GT(hints, 0) << "a first run shows its hints";
    const char* shots = std::getenv("TICLES_SHOTS_DIR");
    auto* renderer = watch.game().host().GetService<platform::Renderer>();
    if (shots && *shots && renderer) {
        renderer->DrawScene(scene);
        renderer->ReadPixels().SavePng(std::string(shots) + "/watch-first-run.png");
    }
}

// The watch's controls, headless: it starts at the run's first touch, plays one tick a frame at
// x1 and four at x4, none while paused, draws its overlay over the watched game only, and ends
// at BACK (headless also at the replay's end).
TEST_F(WatchTest, PlaysFromTheFirstTouchAtItsSpeedUntilBack) {
    ASSERT_EQ(Session("controls", {}), 0);
    replay::Replay r;
    ASSERT_EQ(replay::LoadReplay(dir_ / "controls" / "rec.json", r), "");
    platform::Host live;
    live.AddService<platform::ScriptedInput>();
    scene::Install(live, scene::Setup{});
    live.scene().LoadScene(scene::kGameSceneIndex);
    live.RunTick();
    std::string why;
    auto watch = replay::Watch::Start(live, r, why);
    ASSERT_TRUE(watch) << why;
    double now = 0;
    auto frame = [&] { watch->Frame(now += 1.0 / 60); };
    for (int i = 0; i < 1000 && !watch->game().atRun(); ++i) frame();  // the skip takes slices
    ASSERT_TRUE(watch->game().atRun());
    frame();  // the overlay's first frame
    ExpectTheBadgeClearOfTheHints(*watch);
    EXPECT_EQ(watch->game().runTick(), 120);  // the session's first touch
    // The bar counts the run's ticks as the list does: from the recorded first touch.
    EXPECT_EQ(watch->game().length(), r.length);
    EXPECT_EQ(replay::FormatTicks(watch->game().length(), 60), replay::FormatTicks(r.length, 60));
    EXPECT_NE(watch->game().host().scene().Find("replay-badge"), nullptr);
    EXPECT_EQ(live.scene().Find("replay-badge"), nullptr);
    const long long at = watch->game().position();
    frame();
    EXPECT_EQ(watch->game().position(), at + 1);
    watch->SetSpeed(4);
    frame();
    EXPECT_EQ(watch->game().position(), at + 5);
    watch->SetPaused(true);
    frame();
    EXPECT_EQ(watch->game().position(), at + 5);
    EXPECT_FALSE(watch->done());
    watch->Back();
    EXPECT_TRUE(watch->done());
    watch.reset();
    // Played out, a headless watch ends by itself.
    watch = replay::Watch::Start(live, r, why);
    ASSERT_TRUE(watch) << why;
    for (int i = 0; i < 3000 && !watch->done(); ++i) frame();
    EXPECT_TRUE(watch->done());
    EXPECT_TRUE(watch->game().ended());
    EXPECT_EQ(watch->game().position(), r.length) << "played out, the bar is full";
}

// A recording ends at its game over, on the screen's first frame; played on past the end, the
// screen shows what it showed the player: the run's own score and its attempt line.
TEST_F(WatchTest, PastTheEndTheGameOverScreenShowsTheRunsScore) {
    ASSERT_EQ(Session("settle", {}), 0);
    replay::Replay r;
    ASSERT_EQ(replay::LoadReplay(dir_ / "settle" / "rec.json", r), "");
    std::string why;
    auto game = replay::ReplayGame::Open(r, why);
    ASSERT_TRUE(game) << why;
    while (!game->SkipToRun(60.0)) {
    }
    while (!game->ended()) game->Tick();
    int past = 0;
    while (game->TickPastEnd(300)) ++past;
    EXPECT_EQ(past, 300);
    EXPECT_EQ(game->position(), game->length()) << "the bar stays full past the end";
    const platform::GameObject* score = game->host().scene().Find("txtScore");
    const platform::GameObject* attempt = game->host().scene().Find("txt-go-attempt");
    ASSERT_TRUE(score && attempt);
    EXPECT_EQ(score->GetComponent<platform::Text>()->text, std::to_string(r.score));
    EXPECT_NE(attempt->GetComponent<platform::Text>()->text.find("attempt"), std::string::npos);
}

// The list in a game of its own: a folder with two of the game's replays, a damaged one and
// one from another version.
class ReplayListTest : public WatchTest {
protected:
    void SetUp() override {
        ASSERT_EQ(Session("list-rec", {}), 0);
        folder_ = dir_ / "list" / "replays";
        fs::remove_all(dir_ / "list");
        fs::create_directories(folder_);
        replay::Replay r;
        ASSERT_EQ(replay::LoadReplay(dir_ / "list-rec" / "rec.json", r), "");
        r.score = 3;
        r.writtenAt = 1767081600000;
        ASSERT_TRUE(replay::SaveReplay(folder_ / "run-1-1-0.json", r));
        r.score = 9;
        ASSERT_TRUE(replay::SaveReplay(folder_ / "run-2-1-0.json", r));
        r.game = "0.0-other";
        ASSERT_TRUE(replay::SaveReplay(folder_ / "run-3-1-0.json", r));
        Write(folder_ / "run-4-1-0.json", "{\"format\": 1, ");
    }

    // The player's game with the list, its first ticks run.
    struct Game {
        platform::Host host;
        replay::ReplayMenu* menu = nullptr;
        explicit Game(const fs::path& folder) {
            host.AddService<platform::ScriptedInput>();
            scene::Setup setup;
            setup.addInput = [this, folder](platform::Host& h) {
                menu = &h.AddService<replay::ReplayMenu>(replay::ReplayStore(folder));
            };
            scene::Install(host, setup);
            host.scene().LoadScene(scene::kGameSceneIndex);
            for (int i = 0; i < 3; ++i) host.RunTick();
        }
        const scene::ReplayListView& view() { return *scene::FindReplayList(host.scene()); }
    };

    fs::path folder_;
};

TEST_F(ReplayListTest, ListsBestFirstAndDeletesOnlyWhatItWroteAfterAsking) {
    testing::internal::CaptureStderr();
    Game g(folder_);
    const scene::ReplayListView& v = g.view();
    EXPECT_FALSE(v.root->activeSelf());  // built hidden
    g.menu->OnButton("btn-portada-replays");
    ASSERT_TRUE(g.menu->open());
    // Best first; the two that cannot be played last, with the reason, and nothing to press.
    EXPECT_EQ(v.rows[0].score->text, "9");
    EXPECT_EQ(v.rows[1].score->text, "3");
    EXPECT_FALSE(v.rows[0].song->text.empty());
    EXPECT_EQ(v.rows[0].length->text.find(':'), 1u);
    for (int i : {2, 3}) {
        SCOPED_TRACE(i);
        const scene::ReplayRow& row = v.rows[static_cast<size_t>(i)];
        EXPECT_TRUE(row.root->activeSelf());
        EXPECT_NE(row.reason->text.find("cannot be played here"), std::string::npos) << row.reason->text;
        EXPECT_FALSE(row.watch->activeSelf());
        EXPECT_FALSE(row.remove->activeSelf());
    }
    EXPECT_NE(v.rows[2].reason->text.find("version 0.0-other"), std::string::npos) << v.rows[2].reason->text;
    EXPECT_FALSE(v.rows[4].root->activeSelf());

    // Deleting asks first; keeping it changes nothing.
    g.menu->OnButton("btn-replay-delete-0");
    EXPECT_TRUE(v.confirm->activeSelf());
    g.menu->OnButton("btn-replays-confirm-no");
    EXPECT_FALSE(v.confirm->activeSelf());
    EXPECT_TRUE(fs::exists(folder_ / "run-2-1-0.json"));
    g.menu->OnButton("btn-replay-delete-0");
    g.menu->OnButton("btn-replays-confirm-yes");
    EXPECT_FALSE(fs::exists(folder_ / "run-2-1-0.json"));
    EXPECT_EQ(v.rows[0].score->text, "3");
    EXPECT_FALSE(v.rows[3].root->activeSelf());

    // Watch and export go to whoever drives the frames.
    g.menu->OnButton("btn-replay-watch-0");
    replay::ReplayMenu::Request r = g.menu->TakeRequest();
    EXPECT_EQ(r.kind, replay::ReplayMenu::Request::Watch);
    EXPECT_EQ(r.file, folder_ / "run-1-1-0.json");
    EXPECT_EQ(g.menu->TakeRequest().kind, replay::ReplayMenu::Request::None);
    g.menu->OnButton("btn-replays-close");
    EXPECT_FALSE(g.menu->open());
    testing::internal::GetCapturedStderr();

    // The store removes only its own, readable replays inside its folder.
    replay::ReplayStore store(folder_);
    const fs::path outside = dir_ / "list" / "run-5-1-0.json";
    fs::copy_file(folder_ / "run-1-1-0.json", outside);
    EXPECT_FALSE(store.Remove(outside));
    EXPECT_FALSE(store.Remove(folder_ / "run-3-1-0.json"));  // another version's
    EXPECT_FALSE(store.Remove(folder_ / "run-4-1-0.json"));
    EXPECT_FALSE(store.Remove(folder_ / ".." / "replays" / "run-9-1-0.json"));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(folder_ / "run-4-1-0.json"));
    EXPECT_TRUE(fs::exists(folder_ / "run-3-1-0.json"));
}

}  // namespace
