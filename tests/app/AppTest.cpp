#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "app/Options.h"
#include "platform/audio/WavRecorder.h"
#include "platform/core/Input.h"

namespace fs = std::filesystem;

namespace {

app::ParseResult Parse(std::vector<std::string> args, std::string* err = nullptr) {
    args.insert(args.begin(), "ticles");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    app::ParseResult r = app::ParseOptions(static_cast<int>(argv.size()), argv.data());
    testing::internal::GetCapturedStdout();
    std::string e = testing::internal::GetCapturedStderr();
    if (err) *err = e;
    return r;
}

// Parses and runs a command line; returns the exit code and what reached stderr.
int RunArgs(const std::vector<std::string>& args, std::string* err = nullptr) {
    app::ParseResult r = Parse(args, err);
    if (!r.options) return r.exitCode;
    testing::internal::CaptureStderr();
    int rc = app::Run(*r.options);
    std::string e = testing::internal::GetCapturedStderr();
    if (err) *err += e;
    return rc;
}

// Lines that report a failure: the command line's own ("ticles: ...") and the log's errors.
int CountLines(const std::string& text) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("ticles: ", 0) == 0 || line.rfind("ticles error: ", 0) == 0) ++n;
    return n;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

fs::path TempFile(const std::string& name) {
    return fs::temp_directory_path() / ("ticles-app-" + std::to_string(::getpid()) + "-" + name);
}

}  // namespace

TEST(Options, BadOptionsExitWithTwo) {
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--bogus"},
                                               {"--frames", "x"},
                                               {"--frames", "-3"},
                                               {"--touch-at", "1,,2"},
                                               {"--touch-at", "a"},
                                               {"--click", "btnPortadaPlay"},
                                               {"--click", "@5"},
                                               {"--click", "id@-1"},
                                               {"--fps", "0"},
                                               {"--scene", "nowhere"},
                                               {"--window", "720"},
                                               {"--window", "720x"},
                                               {"--window", "0x720"},
                                               {"--window", "720x99999"}}) {
        app::ParseResult r = Parse(bad);
        EXPECT_FALSE(r.options) << bad[0];
        EXPECT_EQ(r.exitCode, 2) << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
    }
    app::ParseResult help = Parse({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
}

TEST(Options, AutoplayTakesAnOptionalMode) {
    const struct {
        std::vector<std::string> args;
        bool autoplay;
        std::string mode;
    } cases[] = {{{}, false, ""},
                 {{"--autoplay"}, true, "expert"},
                 {{"--autoplay=novice"}, true, "novice"},
                 {{"--autoplay=expert", "--headless"}, true, "expert"},
                 {{"--autoplay", "--headless"}, true, "expert"}};
    for (const auto& c : cases) {
        app::ParseResult r = Parse(c.args);
        ASSERT_TRUE(r.options) << testing::PrintToString(c.args);
        EXPECT_EQ(r.options->autoplay, c.autoplay) << testing::PrintToString(c.args);
        EXPECT_EQ(r.options->autoplayMode, c.mode) << testing::PrintToString(c.args);
    }
    EXPECT_EQ(Parse({"--autoplay=pro"}).exitCode, 2);
}

TEST(Options, RendererIsAutoGpuOrSoftware) {
    EXPECT_EQ(Parse({}).options->renderer, "auto");
    for (const char* r : {"auto", "gpu", "software"}) {
        app::ParseResult ok = Parse({"--renderer", r});
        ASSERT_TRUE(ok.options) << r;
        EXPECT_EQ(ok.options->renderer, r);
    }
    std::string err;
    EXPECT_EQ(Parse({"--renderer", "opengl"}, &err).exitCode, 2);
    EXPECT_NE(err.find("--renderer"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(Options, TouchesAndClicksAreParsed) {
    app::ParseResult r = Parse({"--headless", "--touch-at", "3,10,200", "--click", "btn-go-retry@40",
                                "--click", "a@b@7", "--seed", "9"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->touchAt, (std::vector<long long>{3, 10, 200}));
    ASSERT_EQ(r.options->clicks.size(), 2u);
    EXPECT_EQ(r.options->clicks[0], (std::pair<std::string, long long>{"btn-go-retry", 40}));
    EXPECT_EQ(r.options->clicks[1], (std::pair<std::string, long long>{"a@b", 7}));
    EXPECT_EQ(r.options->seed, 9u);
    app::ParseResult tall = Parse({"--window", "720x1280"});
    ASSERT_TRUE(tall.options);
    EXPECT_EQ(tall.options->width, 720);
    EXPECT_EQ(tall.options->height, 1280);
}

// The game runs by tick whatever the display does: the same seed and touches (given in ticks)
// at an emulated 60, 30 and 144 Hz display give the same run, byte for byte. Odd ticks are
// among the touches, so a 30 Hz display, which draws only every other tick, still delivers them
// on their own tick.
TEST(App, SameSeedAndTouchesGiveTheSameRunAtAnyDisplayRate) {
    std::vector<std::string> traces, dumps;
    for (const char* fps : {"60", "30", "144"}) {
        fs::path trace = TempFile(std::string("t") + fps + ".jsonl");
        fs::path dump = TempFile(std::string("s") + fps + ".json");
        app::ParseResult r =
            Parse({"--headless", "--quiet", "--no-prefs", "--ads", "off", "--seed", "3", "--frames", "400",
                   "--fps", fps, "--click", "btnPortadaPlay@31", "--touch-at", "61,90,201", "--trace",
                   trace.string(), "--dump-state", dump.string()});
        ASSERT_TRUE(r.options);
        ASSERT_EQ(app::Run(*r.options), 0);
        traces.push_back(Slurp(trace));
        dumps.push_back(Slurp(dump));
        fs::remove(trace);
        fs::remove(dump);
    }
    for (size_t i = 1; i < traces.size(); ++i) {
        EXPECT_EQ(traces[0], traces[i]) << "display rate " << i;
        EXPECT_EQ(dumps[0], dumps[i]) << "display rate " << i;
    }
    // Every trace line is an object with a frame and an event.
    std::istringstream lines(traces[0]);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line);
        EXPECT_TRUE(j.contains("frame") && j.contains("event"));
        ++n;
    }
    EXPECT_GT(n, 3);
    auto state = nlohmann::json::parse(dumps[0]);
    EXPECT_EQ(state["frame"], 400);
    EXPECT_EQ(state["game"]["state"], "Live");
}

// The bot decides by tick too: its run does not change with the display rate.
TEST(App, TheBotPlaysTheSameAtAnyDisplayRate) {
    std::vector<std::string> traces;
    for (const char* fps : {"60", "30", "144"}) {
        fs::path trace = TempFile(std::string("bot") + fps + ".jsonl");
        app::ParseResult r = Parse({"--headless", "--quiet", "--autoplay", "--ads", "off", "--seed", "7",
                                    "--frames", "1500", "--fps", fps, "--trace", trace.string()});
        ASSERT_TRUE(r.options);
        ASSERT_EQ(app::Run(*r.options), 0);
        traces.push_back(Slurp(trace));
        fs::remove(trace);
    }
    EXPECT_NE(traces[0].find("\"collect\""), std::string::npos);
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(traces[0], traces[2]);
}

// The showcase screenshot of a run asked for a window where there is no display (the test
// environment sets SDL's dummy video driver): one warning, then the run goes on headless.
TEST(App, ShowcaseScreenshotWithoutADisplay) {
    fs::path shot = TempFile("showcase.png");
    app::ParseResult r = Parse(
        {"--quiet", "--no-prefs", "--scene", "showcase", "--frames", "20", "--screenshot", shot.string()});
    ASSERT_TRUE(r.options);
    testing::internal::CaptureStderr();
    ASSERT_EQ(app::Run(*r.options), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("running headless"), std::string::npos) << err;
    std::string png = Slurp(shot);
    fs::remove(shot);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 1280);  // IHDR width and height
    EXPECT_EQ(be32(20), 720);
}

// Every numeric option is refused outside its stated range in one line that names the option,
// the value and the range in plain digits.
TEST(Options, EveryNumericOptionIsRefusedOutsideItsRange) {
    for (const app::NumericOption& o : app::NumericOptions()) {
        const std::string name = o.name;
        for (const std::string& value :
             {std::to_string(o.min - 1), std::to_string(o.max + 1), std::string("abc"),
              std::string("99999999999999999999"), std::string("1.5"), std::string("")}) {
            std::vector<std::string> args = {name, value};
            if (name == "--click") args[1] = "btn-go-retry@" + value;
            if (name == "--key-at") args[1] = value + ":Space";
            if (name == "--window") args[1] = value + "x" + value;
            if (name == "--screenshot-at") args.insert(args.end(), {"--screenshot", "x.png"});
            std::string err;
            app::ParseResult r = Parse(args, &err);
            EXPECT_FALSE(r.options) << name << " " << value;
            EXPECT_EQ(r.exitCode, 2) << name << " " << value;
            EXPECT_EQ(CountLines(err), 1) << err;
            if (value.empty()) continue;  // CLI11 itself may answer for a missing value
            EXPECT_NE(err.find(name), std::string::npos) << err;
            EXPECT_NE(err.find(value), std::string::npos) << err;
            EXPECT_NE(err.find(std::to_string(o.min) + " to " + std::to_string(o.max)), std::string::npos)
                << err;
        }
        // Both ends of the range are accepted.
        for (long long v : {o.min, o.max}) {
            std::vector<std::string> args = {name, std::to_string(v)};
            if (name == "--click") args[1] = "btn-go-retry@" + args[1];
            if (name == "--key-at") args[1] = args[1] + ":Space";
            if (name == "--window") args[1] = args[1] + "x" + args[1];
            if (name == "--screenshot-at") args.insert(args.end(), {"--screenshot", "x.png"});
            EXPECT_TRUE(Parse(args).options) << name << " " << v;
        }
    }
}

TEST(Options, KeyAtTakesKeyNamesPadButtonsAndFocusLoss) {
    app::ParseResult r = Parse({"--key-at", "3:Return", "--key-at", "4:left shift", "--key-at", "5:pad:Start",
                                "--key-at", "6:focus-lost"});
    ASSERT_TRUE(r.options);
    const auto& k = r.options->keys;
    ASSERT_EQ(k.size(), 4u);
    EXPECT_EQ(k[0].key, '\r');
    EXPECT_NE(k[1].key, 0);
    EXPECT_EQ(k[2].pad, static_cast<int>(platform::PadButton::Start));
    EXPECT_TRUE(k[3].focusLost);
    std::string err;
    EXPECT_EQ(Parse({"--key-at", "3:Gronk"}, &err).exitCode, 2);
    EXPECT_NE(err.find("\"Gronk\" is no key name"), std::string::npos) << err;
}

TEST(Options, TouchAtMayRepeatLikeClick) {
    app::ParseResult r =
        Parse({"--touch-at", "3,10", "--touch-at", "40", "--click", "a@1", "--click", "b@2"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->touchAt, (std::vector<long long>{3, 10, 40}));
    EXPECT_EQ(r.options->clicks.size(), 2u);
}

// Frames run 0 to N-1: a screenshot at N or later, or one with no file to go to, cannot happen.
TEST(App, AScreenshotThatCannotBeTakenIsRefused) {
    fs::path shot = TempFile("never.png");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--frames", "5", "--screenshot", shot.string(), "--screenshot-at", "5"},
             {"--screenshot", shot.string(), "--screenshot-at", "600"},  // the headless default is 600 frames
             {"--frames", "5", "--screenshot-at", "2"}}) {
        std::vector<std::string> full = {"--headless", "--quiet", "--no-prefs"};
        full.insert(full.end(), args.begin(), args.end());
        std::string err;
        EXPECT_EQ(RunArgs(full, &err), 2) << args[1];
        EXPECT_EQ(CountLines(err), 1) << err;
        EXPECT_FALSE(fs::exists(shot));
    }
}

// One rule for every output: asked for and not written is exit code 1, in one line.
TEST(App, AnOutputThatCannotBeWrittenFailsTheRun) {
    const std::string nowhere = "/nonexistent-ticles-dir/out";
    for (const std::vector<std::string>& out :
         std::vector<std::vector<std::string>>{{"--screenshot", nowhere + ".png"},
                                               {"--dump-state", nowhere + ".json"},
                                               {"--dump-state", "/dev/full"},
                                               {"--trace", nowhere + ".jsonl"},
                                               {"--trace", "/dev/full"}}) {
        std::vector<std::string> args = {"--headless", "--quiet", "--no-prefs", "--frames", "3"};
        args.insert(args.end(), out.begin(), out.end());
        std::string err;
        EXPECT_EQ(RunArgs(args, &err), 1) << out[0] << " " << out[1];
        EXPECT_EQ(CountLines(err), 1) << out[0] << " " << out[1] << ": " << err;
    }
}

// A full disk: every write of an output and its close are checked. /dev/full refuses the first
// write; a file size limit (a disk with a few kilobytes left) lets the first ones through.
TEST(App, AnOutputOnAFullDiskFailsTheRunInOneLine) {
    for (const char* option : {"--screenshot", "--audio-out"}) {
        for (bool limited : {false, true}) {
            SCOPED_TRACE(std::string(option) + (limited ? " with 16 kB left" : " to /dev/full"));
            fs::path out = limited ? TempFile("full-disk.out") : fs::path("/dev/full"),
                     log = TempFile("full-disk.log");
            if (limited) fs::remove(out);  // never the device
            pid_t pid = ::fork();
            if (pid == 0) {
                if (limited) {
                    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
                    rlimit lim{16 << 10, 16 << 10};
                    ::setrlimit(RLIMIT_FSIZE, &lim);
                }
                std::string err;
                int rc = RunArgs(
                    {"--headless", "--quiet", "--no-prefs", "--frames", "60", option, out.string()}, &err);
                { std::ofstream(log) << err; }
                ::_exit(rc);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            std::string err = Slurp(log);
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 1) << err;
            EXPECT_EQ(CountLines(err), 1) << err;
            EXPECT_NE(err.find(limited ? "File too large" : "No space left"), std::string::npos) << err;
            fs::remove(log);
            if (limited) fs::remove(out);
        }
    }
}

// A scripted click reaches only a control that is on screen, as a pointer's would; one that
// finds none is one line in the log and the trace, and nothing else.
TEST(App, ScriptedClicksReachOnlyVisibleControls) {
    struct Case {
        std::vector<std::string> script;
        const char* state;
    };
    const Case cases[] = {
        // The title screen: the continue offer's button is not there, so no life is spent.
        {{"--click", "btn-continue-spend@20"}, "Title"},
        // A live run: the offer's close button is not there, so the run goes on.
        {{"--click", "btnPortadaPlay@30", "--touch-at", "60", "--click", "btn-continue-close@120"}, "Live"},
    };
    for (const Case& c : cases) {
        fs::path prefs = TempFile("click-prefs.json"), trace = TempFile("click.jsonl"),
                 dump = TempFile("click.json");
        std::ofstream(prefs) << R"({"lives": 2})";
        std::vector<std::string> args = {"--headless",  "--prefs", prefs.string(), "--frames",
                                         "200",         "--trace", trace.string(), "--dump-state",
                                         dump.string(), "--ads",   "off"};  // no app-open ad over the touches
        args.insert(args.end(), c.script.begin(), c.script.end());
        std::string err;
        ASSERT_EQ(RunArgs(args, &err), 0) << err;
        auto state = nlohmann::json::parse(Slurp(dump));
        EXPECT_EQ(state["game"]["state"], c.state);
        EXPECT_EQ(nlohmann::json::parse(Slurp(prefs))["lives"], 2);
        int missed = 0;
        std::istringstream lines(Slurp(trace));
        for (std::string line; std::getline(lines, line);)
            if (nlohmann::json::parse(line)["event"] == "click-missed") ++missed;
        EXPECT_EQ(missed, 1);
        EXPECT_NE(err.find("missed"), std::string::npos) << err;
        for (const fs::path& f : {prefs, trace, dump}) fs::remove(f);
    }
}

// A sound file whose name is not UTF-8 plays, and the dump and the trace still come out as
// JSON, with U+FFFD in place of the bad byte.
TEST(App, NamesThatAreNotUtf8ReachTheDumpAndTraceSafely) {
    fs::path dir = TempFile("utf8");
    fs::create_directories(dir);
    fs::path song = dir / "tone\xff.wav";
    {
        auto wav = platform::WavRecorder::Open(song, 44100);
        ASSERT_TRUE(wav);
        std::vector<float> samples(2 * 44100 * 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.2f * std::sin(static_cast<float>(i / 2) * 0.06f);
        wav->Write(samples.data(), 44100 * 2);
    }
    fs::path trace = dir / "t.jsonl", dump = dir / "s.json";
    std::string err;
    int rc = RunArgs({"--headless", "--quiet", "--no-prefs", "--frames", "10", "--play-song", song.string(),
                      "--trace", trace.string(), "--dump-state", dump.string()},
                     &err);
    EXPECT_EQ(rc, 0) << err;
    auto state = nlohmann::json::parse(Slurp(dump), nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["song"]["name"], "tone\xEF\xBF\xBD");
    std::istringstream lines(Slurp(trace));
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded());
    fs::remove_all(dir);
}

TEST(Options, OnlyThePlayersOwnRunsMayWriteTheirData) {
    const struct {
        std::vector<std::string> args;
        bool writes;
    } cases[] = {{{"--headless"}, true},
                 {{"--prefs", "p.json"}, true},
                 {{"--no-prefs"}, false},
                 {{"--demo"}, false},
                 {{"--autoplay"}, false},
                 {{"--autoplay=novice", "--headless"}, false},
                 {{"--demo", "--prefs", "p.json"}, true},
                 {{"--autoplay", "--prefs", "p.json"}, true}};
    for (const auto& c : cases) {
        app::ParseResult r = Parse(c.args);
        ASSERT_TRUE(r.options) << testing::PrintToString(c.args);
        EXPECT_EQ(app::MayWritePlayerData(*r.options), c.writes) << testing::PrintToString(c.args);
    }
}

// A bot run that loses (and so beats the stored best of 0) leaves the player's preference file
// byte for byte as it was; given --prefs, the same run writes its file.
TEST(App, BotRunsLeaveThePlayersPreferenceFileAlone) {
    fs::path home = TempFile("data-home");
    fs::create_directories(home / "ticles");
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const fs::path player = home / "ticles" / "prefs.json";
    const std::string stored = "{\"best\": 0}\n";
    std::ofstream(player) << stored;
    const std::vector<std::string> loses = {"--quiet", "--ads", "off", "--seed", "5", "--frames", "1600"};
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), loses.begin(), loses.end());
        EXPECT_EQ(RunArgs(args), 0) << testing::PrintToString(args);
    };
    run({"--headless", "--autoplay=novice"});
    run({"--demo", "--autoplay=novice"});
    EXPECT_EQ(Slurp(player), stored);
    EXPECT_EQ(std::distance(fs::directory_iterator(home / "ticles"), fs::directory_iterator()), 1);

    const fs::path own = home / "bot.json";
    std::ofstream(own) << stored;
    run({"--headless", "--autoplay=novice", "--prefs", own.string()});
    EXPECT_GE(nlohmann::json::parse(Slurp(own))["best"], 1);
    EXPECT_EQ(Slurp(player), stored);

    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    fs::remove_all(home);
}
