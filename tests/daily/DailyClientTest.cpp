// The game's side of the daily server: the address and name rules, the HTTP client against a
// stand-in that speaks the protocol, and the queue of runs waiting to be sent.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "daily/DailyRules.h"
#include "daily/SubmitQueue.h"
#include "platform/net/HttpClient.h"
#include "tests/daily/StandIn.h"

namespace fs = std::filesystem;
using platform::net::HttpClient;
using platform::net::HttpResult;
using platform::net::Url;
using testing_support::DailyStandIn;

namespace {

Url At(const std::string& text) {
    Url u;
    EXPECT_EQ(platform::net::ParseUrl(text, u), "") << text;
    return u;
}

// A port nothing listens on: one a stand-in had, after it is gone.
int ClosedPort() {
    return DailyStandIn().port;
}

// Runs the answers of everything asked so far through the frame loop's side.
void Settle(HttpClient& http) {
    ASSERT_TRUE(http.WaitIdle(10));
    http.Deliver();
}

class TempDir {
public:
    TempDir()
        : path(fs::temp_directory_path() /
               ("ticles-daily-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))) {
        fs::remove_all(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;

private:
    static inline int next_ = 0;
};

TEST(ServerAddress, OnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* text;
        const char* origin;  // null: refused
        const char* base;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080", ""},
        {"https://daily.example.org/ticles/", "https://daily.example.org:443", "/ticles"},
        {"http://localhost", "http://localhost:80", ""},
        {"", nullptr, nullptr},
        {"ftp://example.org", nullptr, nullptr},
        {"javascript:alert(1)", nullptr, nullptr},
        {"file:///etc/passwd", nullptr, nullptr},
        {"http://", nullptr, nullptr},
        {"http://:8080", nullptr, nullptr},
        {"http://exa mple.org", nullptr, nullptr},
        {"http://user:secret@example.org", nullptr, nullptr},
        {"http://example.org:0", nullptr, nullptr},
        {"http://example.org:99999", nullptr, nullptr},
        {"http://example.org:80x", nullptr, nullptr},
        {"http://example.org/board?day=1", nullptr, nullptr},
        {"http://example.org/a b", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Url u;
        std::string why = platform::net::ParseUrl(c.text, u);
        if (c.origin) {
            EXPECT_EQ(why, "") << c.text;
            EXPECT_EQ(u.Origin(), c.origin) << c.text;
            EXPECT_EQ(u.base, c.base) << c.text;
        } else {
            EXPECT_NE(why.find("is not a server address"), std::string::npos) << c.text << ": " << why;
            EXPECT_EQ(why.find('\n'), std::string::npos) << c.text;
        }
    }
}

TEST(PlayerName, ThreeToSixteenPrintableCharacters) {
    const std::pair<std::string, bool> cases[] = {
        {"abc", true},
        {"Zoë", true},  // 3 characters, 4 bytes
        {std::string(16, 'x'), true},
        {"ünïcödé ñämé", true},
        {"\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5", true},  // three notes
        {"ab", false},
        {std::string(17, 'x'), false},
        {" abc", false},
        {"abc ", false},
        {"a\tbc", false},
        {"ab\x7f"
         "c",
         false},
        {"ab\u202Ec", false},  // right-to-left override
        {"ab\u2066cd", false},
        {"\xff\xfe\xfd", false},
        {"", false},
    };
    for (const auto& [name, ok] : cases) {
        std::string why = daily::CheckName(name);
        EXPECT_EQ(why.empty(), ok) << name << ": " << why;
    }
}

TEST(PlayerName, InstallIdsAreRandomHex) {
    std::string a = daily::NewInstallId(), b = daily::NewInstallId();
    EXPECT_TRUE(daily::IsInstallId(a)) << a;
    EXPECT_NE(a, b);
    EXPECT_FALSE(daily::IsInstallId("0123456789ABCDEF0123456789abcdef"));
    EXPECT_FALSE(daily::IsInstallId("0123"));
}

// An answer's callback runs on the thread that delivers, never on the worker, and only then.
TEST(HttpClient, AnswersComeBackOnTheFrameLoop) {
    DailyStandIn server;
    HttpClient http;
    HttpResult got;
    std::thread::id ranOn;
    http.Get(At(server.url()), "/v1/daily", [&](const HttpResult& r) {
        got = r;
        ranOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(http.WaitIdle(10));
    EXPECT_EQ(got.status, 0) << "a callback ran before the frame loop delivered it";
    EXPECT_EQ(http.pending(), 1u);
    http.Deliver();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(got.ok()) << got.error;
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(nlohmann::json::parse(got.body)["seed"], 4242);
    EXPECT_EQ(http.pending(), 0u);
}

TEST(HttpClient, EveryFailureIsOneLine) {
    DailyStandIn server;
    server.slowMs = 1500;
    server.submitStatus = 400;
    server.submitError = "the name may not hold control characters";
    platform::net::HttpSettings quick;
    quick.readSeconds = 0.3;
    HttpClient http(quick);
    const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort());
    struct Case {
        std::string url, method, path, expect;
        int status;
    } cases[] = {
        {closed, "GET", "/v1/daily", "cannot connect to " + closed, 0},
        {server.url(), "GET", "/slow", server.url() + " gave no answer", 0},
        {server.url(), "POST", "/v1/runs",
         server.url() + " answered 400: the name may not hold control characters", 400},
        {server.url(), "GET", "/v1/runs/7/replay", server.url() + " answered 404: no such run", 404},
    };
    std::vector<HttpResult> got(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto cb = [&got, i](const HttpResult& r) { got[i] = r; };
        if (cases[i].method == "POST")
            http.PostJson(At(cases[i].url), cases[i].path, "{}", cb);
        else
            http.Get(At(cases[i].url), cases[i].path, cb);
    }
    Settle(http);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(got[i].error.rfind(cases[i].expect, 0), 0u) << cases[i].path << ": " << got[i].error;
        EXPECT_EQ(got[i].error.find('\n'), std::string::npos);
        EXPECT_EQ(got[i].status, cases[i].status) << cases[i].path;
    }
}

// A game closing while its request waits on a slow server does not wait for the answer.
TEST(HttpClient, ClosingCutsARequestInFlightShort) {
    DailyStandIn server;
    server.slowMs = 4000;
    auto http = std::make_unique<HttpClient>();
    http->Get(At(server.url()), "/slow",
              [](const HttpResult&) { ADD_FAILURE() << "delivered after closing"; });
    ASSERT_FALSE(http->WaitIdle(0.3)) << "the slow request was answered at once";
    const auto start = std::chrono::steady_clock::now();
    http.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// What becomes of a waiting run by the server's answer: gone once the server has it, kept
// for later when it could not take it now, set aside (and said once) when it never will.
TEST(SubmitQueue, EachAnswerKeepsOrDropsTheRun) {
    struct Case {
        int status;
        size_t pending;
        size_t notices;
        daily::SubmitSender::Outcome::Kind kind;
    } cases[] = {
        {202, 0, 0, daily::SubmitSender::Outcome::Sent},
        {409, 0, 0, daily::SubmitSender::Outcome::Sent},
        {400, 0, 1, daily::SubmitSender::Outcome::Refused},
        {413, 0, 1, daily::SubmitSender::Outcome::Refused},
        {429, 1, 0, daily::SubmitSender::Outcome::Waiting},
        {503, 1, 0, daily::SubmitSender::Outcome::Waiting},
    };
    for (const Case& c : cases) {
        DailyStandIn server;
        server.submitStatus = c.status;
        server.submitError = "status " + std::to_string(c.status);
        TempDir dir;
        daily::SubmitQueue queue(dir.path);
        std::string why;
        ASSERT_TRUE(queue.Add(R"({"day":"2026-12-30","replay":{}})", why)) << why;
        HttpClient http;
        daily::SubmitSender sender(queue, http);
        std::vector<daily::SubmitSender::Outcome> outcomes;
        sender.SetListener([&](const daily::SubmitSender::Outcome& o) { outcomes.push_back(o); });
        sender.Flush(At(server.url()));
        Settle(http);
        ASSERT_EQ(outcomes.size(), 1u) << c.status;
        EXPECT_EQ(outcomes[0].kind, c.kind) << c.status;
        EXPECT_EQ(queue.Pending().size(), c.pending) << c.status;
        std::vector<std::string> notices = queue.TakeNotices();
        ASSERT_EQ(notices.size(), c.notices) << c.status;
        if (c.notices) {
            EXPECT_NE(notices[0].find("status " + std::to_string(c.status)), std::string::npos);
        }
        EXPECT_TRUE(queue.TakeNotices().empty()) << "a refusal is shown once";
    }
}

// Without a network the run waits; a later session (another queue on the same folder, as
// after a crash or a restart) finds it whole and sends it, byte for byte. A write killed
// half-way leaves only its temporary, which is no run.
TEST(SubmitQueue, ARunWaitsForTheNetworkAndSurvivesARestart) {
    TempDir dir;
    const std::string body = R"({"day":"2026-12-30","install":"x","name":"Zoë","replay":{"score":3}})";
    {
        daily::SubmitQueue queue(dir.path);
        std::string why;
        ASSERT_TRUE(queue.Add(body, why)) << why;
        HttpClient http;
        daily::SubmitSender sender(queue, http);
        sender.Flush(At("http://127.0.0.1:" + std::to_string(ClosedPort())));
        Settle(http);
        ASSERT_EQ(queue.Pending().size(), 1u);
    }
    std::ofstream(dir.path / ".1767081600000-deadbeef.json.tmp-AbCdEf") << R"({"day":"2026-)";
    DailyStandIn server;
    daily::SubmitQueue queue(dir.path);
    ASSERT_EQ(queue.Pending().size(), 1u);
    HttpClient http;
    daily::SubmitSender sender(queue, http);
    sender.Flush(At(server.url()));
    sender.Flush(At(server.url()));  // a run on its way is not sent twice
    Settle(http);
    EXPECT_TRUE(queue.Pending().empty());
    ASSERT_EQ(server.received.size(), 1u);
    EXPECT_EQ(server.received[0], nlohmann::json::parse(body));
}

}  // namespace
