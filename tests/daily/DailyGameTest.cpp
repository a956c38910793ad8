// The daily run inside the player's game: a game of its own on the day's terms, recorded from
// its first tick to its game over, that leaves the player's game and preference file as they
// were, and whose replay plays back to the same score. And the whole way through the game's
// own screens against a stand-in server: DAILY, the run, SUBMIT, the board, WATCH.

#include <gtest/gtest.h>

#include <filesystem>

#include "bot/AutoplayBot.h"
#include "daily/DailyGame.h"
#include "daily/DailyMenu.h"
#include "game/flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Text.h"
#include "replay/ReplayGame.h"
#include "scene/DailyScreens.h"
#include "scene/GameScene.h"
#include "scene/SongSet.h"
#include "tests/daily/StandIn.h"
#include "tests/support/RunGame.h"
#include "tests/support/TraceFiles.h"

namespace fs = std::filesystem;
using testing_support::Slurp;

namespace {

constexpr long long kMaxTicks = 60LL * 60 * 5;  // a bot's daily run ends long before

class DailyGameTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 0);
        dir_ = fs::temp_directory_path() / ("ticles-dailygame-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    static daily::DailyPick Pick() {
        std::vector<std::string> songs;
        for (const game::SongDTO& s : scene::LoadSongSet(scene::DataDir() / "songs")) songs.push_back(s.name);
        daily::DailyPick pick = daily::PickFor(*daily::ParseDay("2026-12-30"), songs);
        EXPECT_FALSE(pick.song.empty()) << "no built-in songs: build the songs target";
        return pick;
    }

    static inline fs::path dir_;
};

// The player's game (a preference file, a run under way) stops for a daily run played by the
// bot, then goes on: its trace and its file are those of a game that never stopped.
TEST_F(DailyGameTest, ThePlayersGameAndFileStayAsTheyWere) {
    const daily::DailyPick pick = Pick();
    std::optional<replay::Replay> run;
    auto live = [&](bool daily, const std::string& name) {
        const fs::path prefs = dir_ / name / "prefs.json";
        fs::create_directories(prefs.parent_path());
        testing_support::Write(prefs, R"({"lives": 2, "best": 3, "music_volume": 0.7})");
        platform::HostConfig cfg;
        cfg.seed = 9;
        cfg.prefsFile = prefs;
        platform::Host host(cfg);
        EXPECT_TRUE(host.trace().Open(dir_ / name / "trace.jsonl"));
        auto& input = host.AddService<platform::ScriptedInput>();
        input.ClickAt(60, "btnPortadaPlay");
        input.PressAt(100);
        scene::Setup setup;
        scene::Install(host, setup);
        host.scene().LoadScene(scene::kGameSceneIndex);
        for (int i = 0; i < 300; ++i) host.RunTick();
        const std::string before = Slurp(prefs);
        if (daily) {
            std::string why;
            auto game = daily::DailyGame::Open(host, pick, why);
            ASSERT_TRUE(game) << why;
            bot::AutoplayBot bot;
            bot.Attach(game->input());
            for (long long t = 0; t < kMaxTicks && !game->over(); ++t) game->Frame(t / 60.0);
            ASSERT_TRUE(game->over());
            run = game->result();
        }
        EXPECT_EQ(Slurp(prefs), before) << "the daily run touched the player's preference file";
        for (int i = 0; i < 300; ++i) host.RunTick();
        host.prefs().Save();
        host.trace().Close();
    };
    live(false, "plain");
    live(true, "daily");
    EXPECT_EQ(Slurp(dir_ / "daily" / "trace.jsonl"), Slurp(dir_ / "plain" / "trace.jsonl"));
    EXPECT_EQ(Slurp(dir_ / "daily" / "prefs.json"), Slurp(dir_ / "plain" / "prefs.json"));

    // The run's replay is the day's, from the daily game's first tick, on a new player's terms.
    ASSERT_TRUE(run);
    EXPECT_EQ(run->seed, pick.seed);
    EXPECT_EQ(run->songName, pick.song);
    EXPECT_FALSE(run->songHash.empty());
    EXPECT_EQ(run->ads, "off");
    EXPECT_EQ(run->music, "");
    EXPECT_EQ(run->game, replay::GameVersion());
    EXPECT_EQ(run->prefs, daily::DailyGame::StartPrefs(pick.song));
    EXPECT_GT(run->score, 0) << "the bot scores nothing: the test shows nothing";

    // Played back headless, as the server does, it comes to the same score.
    std::string why;
    auto again = replay::ReplayGame::Open(*run, why);
    ASSERT_TRUE(again) << why;
    while (!again->ended()) again->Tick();
    ASSERT_NE(game::GameManager::instance(), nullptr);
    EXPECT_EQ(game::GameManager::instance()->score, run->score);
    EXPECT_EQ(game::GameManager::instance()->state(), "Over");
}

// START OVER on the pause screen loads the daily game's scene again: that attempt ends there
// (its replay would hold two runs) and the player gets a new one.
TEST_F(DailyGameTest, StartingOverEndsTheAttempt) {
    platform::Host live;
    scene::Setup setup;
    scene::Install(live, setup);
    live.scene().LoadScene(scene::kGameSceneIndex);
    std::string why;
    auto game = daily::DailyGame::Open(live, Pick(), why);
    ASSERT_TRUE(game) << why;
    game->input().ClickAt(150, "btnHudPause");
    game->input().ClickAt(160, "btnPauseReplay");
    for (int t = 0; t < 400 && !game->restarting(); ++t) game->Frame(t / 60.0);
    EXPECT_TRUE(game->restarting());
    EXPECT_FALSE(game->over());
}

// Without the server the day is picked here, and said so; a submitted run waits on disk with
// today's pick in it.
TEST_F(DailyGameTest, WithoutTheServerTheDayIsPickedHereAndTheRunWaits) {
    const fs::path prefs = dir_ / "offline" / "prefs.json";
    fs::create_directories(prefs.parent_path());
    testing_support::Write(prefs, nlohmann::json{{"daily_name", "Zoë"}}.dump());
    const std::string closed = "http://127.0.0.1:" + std::to_string(testing_support::DailyStandIn().port);
    std::string err;
    ASSERT_EQ(testing_support::RunArgs(
                  {"--headless", "--ads", "off", "--prefs", prefs.string(), "--server", closed, "--frames",
                   "3000", "--click", "btn-portada-daily@30", "--click", "btn-daily-submit@1500"},
                  &err),
              0);
    EXPECT_NE(err.find("the daily server cannot be reached (cannot connect to " + closed), std::string::npos)
        << err;
    daily::SubmitQueue queue(dir_ / "offline" / "daily-queue");
    ASSERT_EQ(queue.Pending().size(), 1u);
    std::string body;
    ASSERT_TRUE(queue.Read(queue.Pending()[0], body));
    nlohmann::json sent = nlohmann::json::parse(body);
    std::vector<std::string> songs;
    for (const game::SongDTO& s : scene::LoadSongSet(scene::DataDir() / "songs")) songs.push_back(s.name);
    const daily::DailyPick today = daily::PickFor(daily::Today(), songs);
    EXPECT_EQ(sent["day"], today.day);
    EXPECT_EQ(sent["replay"]["seed"], today.seed);
    EXPECT_EQ(sent["replay"]["song"]["name"], today.song);
}

// The game itself, headless, against the stand-in: DAILY asks the server for the day, the run
// plays (no input: the ball falls to its game over), SUBMIT sends it under the stored name,
// and WATCH on the board's row downloads it and plays it.
// BOARD on the title shows today's board without a run first.
TEST_F(DailyGameTest, TheTitlesBoardAsksForToday) {
    testing_support::DailyStandIn server;
    const fs::path prefs = dir_ / "title-board" / "prefs.json";
    fs::create_directories(prefs.parent_path());
    std::string err;
    ASSERT_EQ(testing_support::RunArgs({"--headless", "--ads", "off", "--prefs", prefs.string(), "--server",
                                        server.url(), "--frames", "120", "--click", "btn-portada-board@30"},
                                       &err),
              0)
        << err;
    std::lock_guard lock(server.mutex_);
    ASSERT_EQ(server.boardQueries.size(), 1u) << err;
    EXPECT_EQ(server.boardQueries[0], daily::DayText(daily::Today()));
    EXPECT_TRUE(server.received.empty()) << "nothing was submitted";
}

TEST_F(DailyGameTest, DailySubmitBoardAndWatchThroughTheScreens) {
    const daily::DailyPick pick = Pick();
    testing_support::DailyStandIn server;
    server.daily["song"] = pick.song;
    server.daily["game"] = replay::GameVersion();
    server.board["rows"] = {{{"rank", 1}, {"id", 1}, {"name", "Zoë"}, {"score", 0}, {"distance", 640.0}}};
    const fs::path prefs = dir_ / "screens" / "prefs.json";
    fs::create_directories(prefs.parent_path());
    testing_support::Write(prefs, nlohmann::json{{"daily_name", "Zoë"}}.dump());
    std::string err;
    // The live game stands still while the daily run plays: its ticks after DAILY come after the run.
    ASSERT_EQ(testing_support::RunArgs(
                  {"--headless", "--ads", "off", "--prefs", prefs.string(), "--server", server.url(),
                   "--frames", "3000", "--click", "btn-portada-daily@30", "--click", "btn-daily-submit@1500",
                   "--click", "btn-daily-board@1600", "--click", "btn-daily-watch-0@2500"},
                  &err),
              0)
        << err;
    {
        std::lock_guard lock(server.mutex_);
        ASSERT_EQ(server.received.size(), 1u) << err;
        const nlohmann::json& sent = server.received[0];
        EXPECT_EQ(sent["day"], "2026-12-30");
        EXPECT_EQ(sent["name"], "Zoë");
        EXPECT_TRUE(daily::IsInstallId(sent["install"].get<std::string>()));
        replay::Replay r;
        ASSERT_EQ(replay::ParseReplay(sent["replay"].dump(), r), "");
        EXPECT_EQ(r.seed, 4242u);
        EXPECT_EQ(r.songName, pick.song);
        EXPECT_EQ(r.ads, "off");
        ASSERT_EQ(server.boardQueries.size(), 1u);
        EXPECT_EQ(server.boardQueries[0], "2026-12-30");
    }
    // The name and install id are the player's, kept; the address as given; nothing waits.
    nlohmann::json kept = nlohmann::json::parse(Slurp(prefs));
    EXPECT_EQ(kept["daily_server"], server.url());
    EXPECT_EQ(kept["daily_install"], server.received[0]["install"]);
    EXPECT_TRUE(daily::SubmitQueue(dir_ / "screens" / "daily-queue").Pending().empty());
    EXPECT_EQ(err.find("cannot watch"), std::string::npos) << err;
}

}  // namespace

namespace {

// The entry: the server's address in Settings and the name asked once at the first SUBMIT,
// each refused with its line (and nothing stored) until it is right.
TEST_F(DailyGameTest, TheEntryTakesOnlyAGoodAddressAndAGoodName) {
    testing_support::DailyStandIn server;
    const fs::path folder = dir_ / "entry";
    platform::Host live;
    daily::DailyMenu* menu = nullptr;
    scene::Setup setup;
    setup.addInput = [&](platform::Host& host) {
        menu = &host.AddService<daily::DailyMenu>(daily::DailyMenu::Config{folder / "daily-queue", {}, {}});
    };
    scene::Install(live, setup);
    live.scene().LoadScene(scene::kGameSceneIndex);
    live.RunTick();
    const scene::DailyView* view = scene::FindDailyScreens(live.scene());
    ASSERT_TRUE(view && menu);
    EXPECT_FALSE(view->titleButton->activeSelf()) << "DAILY shows without a server";

    menu->OnButton("btn-settings-daily");
    menu->Type("ftp://" + server.url().substr(7));
    menu->OnButton("btn-daily-entry-ok");
    EXPECT_NE(view->entryHint->text.find("only http:// and https://"), std::string::npos)
        << view->entryHint->text;
    EXPECT_FALSE(live.prefs().HasKey(daily::kServerKey));
    menu->OnButton("btn-daily-entry-cancel");
    menu->OnButton("btn-settings-daily");
    menu->Type(server.url());
    menu->OnButton("btn-daily-entry-ok");
    EXPECT_FALSE(view->entry->activeSelf());
    EXPECT_EQ(live.prefs().GetString(daily::kServerKey), server.url());
    live.RunTick();
    EXPECT_TRUE(view->titleButton->activeSelf());

    replay::Replay run;
    run.score = 5;
    menu->RunOver({"2026-12-30", 4242, "neon-drift"}, run);
    menu->OnButton("btn-daily-submit");
    ASSERT_TRUE(view->entry->activeSelf()) << "the name is asked at the first SUBMIT";
    menu->Type("Zo\u202E");  // a text-direction mark
    menu->OnButton("btn-daily-entry-ok");
    EXPECT_NE(view->entryHint->text.find("text-direction"), std::string::npos) << view->entryHint->text;
    EXPECT_FALSE(live.prefs().HasKey(daily::kNameKey));
    menu->OnButton("btn-daily-entry-cancel");
    EXPECT_TRUE(menu->queue().Pending().empty()) << "a cancelled name sends nothing";
    menu->OnButton("btn-daily-submit");
    menu->Type("Zoë");
    menu->OnButton("btn-daily-entry-ok");
    EXPECT_EQ(live.prefs().GetString(daily::kNameKey), "Zoë");
    ASSERT_TRUE(menu->http().WaitIdle(10));
    live.RunTick();
    EXPECT_NE(menu->overStatus().find("sent: run #1"), std::string::npos) << menu->overStatus();

    // The next run goes under the same name without asking.
    run.score = 6;
    menu->RunOver({"2026-12-30", 4242, "neon-drift"}, run);
    menu->OnButton("btn-daily-submit");
    EXPECT_FALSE(view->entry->activeSelf());
    ASSERT_TRUE(menu->http().WaitIdle(10));
    live.RunTick();
    std::lock_guard lock(server.mutex_);
    ASSERT_EQ(server.received.size(), 2u);
    EXPECT_EQ(server.received[1]["name"], "Zoë");
    EXPECT_EQ(server.received[0]["install"], server.received[1]["install"]);
}

}  // namespace
