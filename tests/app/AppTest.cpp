#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "app/Options.h"

namespace fs = std::filesystem;

namespace {

app::ParseResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "ticles");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    app::ParseResult r = app::ParseOptions(static_cast<int>(argv.size()), argv.data());
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return r;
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
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--frames", "x"}, {"--frames", "-3"}, {"--touch-at", "1,,2"}, {"--touch-at", "a"},
             {"--click", "btnPortadaPlay"}, {"--click", "@5"}, {"--click", "id@-1"}, {"--fps", "0"}, {"--scene", "nowhere"}}) {
        app::ParseResult r = Parse(bad);
        EXPECT_FALSE(r.options) << bad[0];
        EXPECT_EQ(r.exitCode, 2) << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
    }
    app::ParseResult help = Parse({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
}

TEST(Options, TouchesAndClicksAreParsed) {
    app::ParseResult r = Parse({"--headless", "--touch-at", "3,10,200", "--click", "btn-go-retry@40", "--click",
                                "a@b@7", "--seed", "9"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->touchAt, (std::vector<long long>{3, 10, 200}));
    ASSERT_EQ(r.options->clicks.size(), 2u);
    EXPECT_EQ(r.options->clicks[0], (std::pair<std::string, long long>{"btn-go-retry", 40}));
    EXPECT_EQ(r.options->clicks[1], (std::pair<std::string, long long>{"a@b", 7}));
    EXPECT_EQ(r.options->seed, 9u);
}

TEST(App, SameSeedAndTouchesGiveTheSameRun) {
    std::vector<std::string> traces, dumps;
    for (int run = 0; run < 2; ++run) {
        fs::path trace = TempFile("t" + std::to_string(run) + ".jsonl");
        fs::path dump = TempFile("s" + std::to_string(run) + ".json");
        app::ParseResult r = Parse({"--headless", "--quiet", "--no-prefs", "--ads", "off", "--seed", "3", "--frames", "400", "--click",
                                    "btnPortadaPlay@30", "--touch-at", "60,90,200", "--trace", trace.string(),
                                    "--dump-state", dump.string()});
        ASSERT_TRUE(r.options);
        ASSERT_EQ(app::Run(*r.options), 0);
        traces.push_back(Slurp(trace));
        dumps.push_back(Slurp(dump));
        fs::remove(trace);
        fs::remove(dump);
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(dumps[0], dumps[1]);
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

// The showcase screenshot of a run asked for a window where there is no display (the test
// environment sets SDL's dummy video driver): one warning, then the run goes on headless.
TEST(App, ShowcaseScreenshotWithoutADisplay) {
    fs::path shot = TempFile("showcase.png");
    app::ParseResult r = Parse({"--quiet", "--no-prefs", "--scene", "showcase", "--frames", "20", "--screenshot",
                                shot.string()});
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
