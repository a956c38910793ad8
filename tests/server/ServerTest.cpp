// The daily server as it runs: ticles-server and its workers as processes (as the database's
// user when the tests run as root), a database of each test's own on the label's cluster, and
// real runs recorded by the headless game with the bot playing the day's level.

#include <grp.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <thread>

#include "daily/DailyDay.h"
#include "replay/Replay.h"
#include "server/Verifier.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

const fs::path kDb = TICLES_SERVER_DB;
const fs::path kBuild = TICLES_BINARY_DIR;

// A missing or empty file gives an empty string. Callers rely on that: without a user name Spawn
// keeps the current user, and without a connection string SetUp fails with its hint.
std::string ReadLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The program with `args`, its output to `log`; as the database's user when there is one.
pid_t Spawn(std::vector<std::string> args, const fs::path& log) {
    const std::string user = ReadLine(kDb / "user");
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (!user.empty()) {
        const passwd* pw = getpwnam(user.c_str());
        // Groups go first and the user last, because after setuid the process may no longer change
        // its groups. If a step fails, the child ends with 126 instead of running the program as
        // the wrong user.
        if (!pw || setgroups(0, nullptr) != 0 || setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0)
            _exit(126);
    }
    // The log is opened after the change of user, so that user needs write access to the folder;
    // SetUp grants it.
    FILE* out = std::fopen(log.c_str(), "w");
    if (out) {
        dup2(fileno(out), 1);
        dup2(fileno(out), 2);
    }
    // The pointers refer to the strings in args, which must stay unchanged until execv. The list
    // has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit leaves out the exit handlers and buffered output that
    // the child copied from the test process.
    _exit(127);
}

// Binds to port 0 on the loopback address, which lets the system choose a free port, and reads the
// choice back with getsockname. The socket is closed so that the server can bind the port itself.
int FreePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

daily::DailyPick Today() {
    // The last argument 0 keeps a value that is already set. Processes spawned later inherit the
    // variable.
    setenv("TICLES_DATA_DIR", kBuild.c_str(), 0);
    return daily::PickFor(daily::Today(), server::BuiltInSongs());
}

// The bot's first run of today's level, recorded by the game (once per day and version).
const json& Recording() {
    // The static makes the lambda run once per process, while the file it leaves serves later test
    // processes too. Day and game version are in its name, so a change of either records a new
    // run.
    static const json run = [] {
        const daily::DailyPick pick = Today();
        const fs::path cached = kBuild / "server-tests-runs" / (pick.day + "-" + replay::GameVersion() + ".json");
        if (!fs::exists(cached)) {
            fs::path tmp = fs::temp_directory_path() / ("ticles-server-run-" + std::to_string(getpid()));
            fs::create_directories(tmp);
            // A new player who has the day's song and selects it.
            std::ofstream(tmp / "prefs.json")
                << json{{"selectedSong", pick.song}, {"ul-song-" + pick.song, 1}};
            std::string cmd = (kBuild / "ticles").string() +
                              " --headless --autoplay --ads off --quiet --frames 40000 --seed " +
                              std::to_string(pick.seed) + " --prefs " + (tmp / "prefs.json").string() +
                              " --record " + (tmp / "run.json").string();
            // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda
            // has to return the parsed run.
            EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
            fs::create_directories(cached.parent_path());
            fs::rename(tmp / "run.json", cached);  // whole or not at all, for the tests beside this one
            fs::remove_all(tmp);
        }
        std::ifstream in(cached);
        return json::parse(in);
    }();
    return run;
}

// Pads the number to 32 lower-case hex digits, the form an install id must have: 10 gives 31 zeros
// and an a. The buffer's 33rd byte holds the terminator.
std::string Install(int n) {
    char id[33];
    std::snprintf(id, sizeof id, "%032x", n);
    return id;
}

// Gives a test its own database, named after the process id, and keeps the pids of the programs it
// starts. Tests call StartServer before any request. Workers talk to the database directly, so a
// submitted run stays pending until a test starts one.
class Server : public ::testing::Test {
protected:
    void SetUp() override {
        admin_ = ReadLine(kDb / "conninfo");
        ASSERT_FALSE(admin_.empty()) << "no database: run the server label through ctest (scripts/server-up)";
        name_ = "t" + std::to_string(getpid());
        pqxx::connection c(admin_);
        // PostgreSQL does not allow CREATE DATABASE inside a transaction block, hence the
        // nontransaction.
        pqxx::nontransaction(c).exec("CREATE DATABASE " + c.quote_name(name_));
        // Everything from the last dbname= on is replaced, so that key must come last in the
        // connection string: "host=/x dbname=a" becomes "host=/x dbname=t123" for process 123.
        db_ = admin_.substr(0, admin_.rfind("dbname=")) + "dbname=" + name_;
        logs_ = kBuild / "server-tests-logs" / name_;
        fs::create_directories(logs_);
        fs::permissions(logs_, fs::perms::all);
    }
    void TearDown() override {
        // Every process is signalled before the first wait, so they stop together. The database is
        // dropped after they have ended, and FORCE closes connections that are still open.
        for (pid_t p : pids_) kill(p, SIGKILL);
        for (pid_t p : pids_) waitpid(p, nullptr, 0);
        pqxx::connection c(admin_);
        pqxx::nontransaction(c).exec("DROP DATABASE IF EXISTS " + c.quote_name(name_) + " WITH (FORCE)");
    }

    void StartServer(std::vector<std::string> extra = {}) {
        port_ = FreePort();
        std::vector<std::string> args = {
            (kBuild / "ticles-server").string(), "serve", "--db", db_, "--listen",
            "127.0.0.1:" + std::to_string(port_)};
        args.insert(args.end(), extra.begin(), extra.end());
        pids_.push_back(Spawn(args, logs_ / "server.log"));
        http_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        // Tries up to 200 times with 50 ms pauses, about ten seconds. A reply of any status ends
        // the wait; only a failed connection counts as not yet started.
        for (int i = 0; i < 200 && !http_->Get("/v1/daily"); ++i) std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(http_->Get("/v1/daily")) << "the server did not start: see " << logs_ / "server.log";
    }
    pid_t StartWorker(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {
            (kBuild / "ticles-server").string(), "verify", "--db", db_, "--poll-ms", "20"};
        args.insert(args.end(), extra.begin(), extra.end());
        pids_.push_back(Spawn(args, logs_ / ("worker-" + std::to_string(++workers_) + ".log")));
        return pids_.back();
    }
    // Runs a worker until nothing is pending.
    void Drain(std::vector<std::string> extra = {}) {
        extra.push_back("--drain");
        int status = 0;
        const pid_t worker = StartWorker(extra);
        waitpid(worker, &status, 0);
        // The pid is taken off the list once it has been waited for, since the system may give the
        // number to another process that TearDown would then kill.
        Forget(worker);
        // The exit code means something only after a normal exit, so WIFEXITED is checked first; a
        // worker ended by a signal fails here.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // Returns the raw answer, so tests can look at refusals as well. The default day is worked out
    // anew at each call.
    httplib::Result Submit(const json& replay, int install, const std::string& day = Today().day,
                           const std::string& name = "Ada") {
        json body{{"day", day}, {"install", Install(install)}, {"name", name}, {"replay", replay}};
        return http_->Post("/v1/runs", body.dump(), "application/json");
    }
    long long SubmitId(const json& replay, int install, const std::string& day = Today().day) {
        auto r = Submit(replay, install, day);
        EXPECT_TRUE(r && r->status == 202) << (r ? r->body : "no answer");
        // Anything but a 202 gives -1, so the helper does not parse a body that may be missing.
        return r && r->status == 202 ? json::parse(r->body)["id"].get<long long>() : -1;
    }
    json Get(const std::string& path, int want = 200) {
        auto r = http_->Get(path.c_str());
        EXPECT_TRUE(r && r->status == want) << path << ": " << (r ? r->body : "no answer");
        // Parsing runs with exceptions off: a body that is not JSON gives a discarded value, and
        // no answer at all gives null.
        return r ? json::parse(r->body, nullptr, false) : json();
    }
    // A process that has ended is no longer TearDown's to stop.
    void Forget(pid_t pid) { pids_.erase(std::remove(pids_.begin(), pids_.end(), pid), pids_.end()); }
    void Reap(pid_t pid) {
        waitpid(pid, nullptr, 0);
        Forget(pid);
    }
    // Opens a connection of its own and so sees only what the server and workers have committed.
    // The query must return a row whose first column is a whole number.
    long long Count(const std::string& sql) {
        pqxx::connection c(db_);
        return pqxx::nontransaction(c).exec(sql)[0][0].as<long long>();
    }

    std::string admin_, name_, db_;
    fs::path logs_;
    std::vector<pid_t> pids_;
    int workers_ = 0;
    int port_ = 0;
    std::unique_ptr<httplib::Client> http_;
};

TEST_F(Server, SubmitVerifyBoardAndRank) {
    const json& run = Recording();
    StartServer();
    json daily = Get("/v1/daily");
    EXPECT_EQ(daily["day"], Today().day);
    EXPECT_EQ(daily["seed"], Today().seed);
    EXPECT_EQ(daily["song"], Today().song);

    const long long first = SubmitId(run, 1);
    auto again = Submit(run, 1);
    ASSERT_TRUE(again);
    // The same replay from the same install is a conflict that names the first run's id. From
    // another install it is a run of its own, as the next submission shows.
    EXPECT_EQ(again->status, 409);
    EXPECT_EQ(json::parse(again->body)["id"], first);
    const long long tie = SubmitId(run, 2);  // the same score and distance, later
    json forged = run;
    forged["score"] = run["score"].get<int>() + 1;
    // The raised score is still taken with 202, since the claim is compared with the replay only
    // when a worker plays it.
    const long long forgedId = SubmitId(forged, 3);
    EXPECT_EQ(Get("/v1/runs/" + std::to_string(first))["status"], "pending");
    Drain();

    json a = Get("/v1/runs/" + std::to_string(first));
    EXPECT_EQ(a["status"], "accepted");
    EXPECT_EQ(a["score"], run["score"]);
    EXPECT_DOUBLE_EQ(a["distance"].get<double>(), run["distance"].get<double>());
    json f = Get("/v1/runs/" + std::to_string(forgedId));
    EXPECT_EQ(f["status"], "refused");
    EXPECT_EQ(f["reason"], "score differs");
    EXPECT_FALSE(f.contains("score"));

    json board = Get("/v1/board?install=" + Install(2));
    ASSERT_EQ(board["rows"].size(), 2u);
    EXPECT_EQ(board["rows"][0]["id"], first);
    EXPECT_EQ(board["rows"][0]["rank"], 1);
    EXPECT_EQ(board["rows"][0]["name"], "Ada");
    EXPECT_EQ(board["rows"][1]["id"], tie);
    // With score and distance equal, the earlier submission ranks first, so install 2 is second.
    EXPECT_EQ(board["you"]["rank"], 2);
    EXPECT_TRUE(Get("/v1/board?install=" + Install(3))["you"].is_null());  // refused runs do not count
    EXPECT_TRUE(Get("/v1/board?day=2000-01-01")["rows"].empty());

    json replay = Get("/v1/runs/" + std::to_string(first) + "/replay");
    // Compared as JSON values, so spacing and key order in the stored text do not matter.
    EXPECT_EQ(replay, run);
}

TEST_F(Server, RefusalsSayWhy) {
    const json& run = Recording();
    StartServer();
    const std::string yesterday = daily::DayText(daily::Today() - std::chrono::days(1));
    // Copies the recording and changes one top-level key, leaving the shared recording as it is
    // for the other cases.
    auto with = [&](const char* key, json value) {
        json r = run;
        r[key] = std::move(value);
        return r;
    };
    json rich = run;  // lives bought elsewhere would pay for continues
    rich["prefs"]["lives"] = 9;
    json otherSong = run;
    otherSong["song"]["name"] = "not-today";
    struct Case {
        json replay;
        std::string day;
        std::string reason;
    } cases[] = {
        {run, yesterday, "other day"},
        {with("seed", Today().seed + 1), Today().day, "other seed"},
        {otherSong, Today().day, "other song"},
        {with("game", "0.0"), Today().day, "other game version"},
        {with("ticks", "many"), Today().day, "malformed: "},
        {rich, Today().day, "malformed: a daily run starts from a new player's settings"},
        {run, Today().day, "too long"},  // over this worker's tick limit
    };
    std::vector<long long> ids;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        ids.push_back(SubmitId(cases[i].replay, i, cases[i].day));
    // A run whose replays brought three workers down is set aside, not played a fourth time.
    const long long poisoned = SubmitId(run, 50);
    {
        pqxx::connection c(db_);
        // Three attempts that no worker finished are written directly, before any worker starts,
        // so the run is already at the limit when Drain reaches it.
        pqxx::nontransaction(c).exec_params(
            "INSERT INTO run_attempts (run_id, worker) SELECT $1, 'gone' FROM generate_series(1, 3)",
            poisoned);
    }
    // The low tick limit applies to every case, yet the others must keep their own reasons; only
    // the unchanged run for today is refused for its length.
    Drain({"--max-ticks", "1000"});
    json p = Get("/v1/runs/" + std::to_string(poisoned));
    EXPECT_EQ(p["status"], "refused");
    EXPECT_EQ(p["reason"], "malformed: it stopped 3 verifiers before they finished");
    for (size_t i = 0; i < ids.size(); ++i) {
        json r = Get("/v1/runs/" + std::to_string(ids[i]));
        EXPECT_EQ(r["status"], "refused") << cases[i].reason;
        // Only the start is compared, over the length of the expected text. "malformed: "
        // therefore checks 11 characters and leaves the parser's own wording open.
        EXPECT_EQ(r["reason"].get<std::string>().substr(0, cases[i].reason.size()), cases[i].reason);
    }
}

TEST_F(Server, BadRequestsAreRefusedWithOneLine) {
    StartServer();
    const json run = {{"format", 2}};
    auto body = [&](json change) {
        json b{{"day", Today().day}, {"install", Install(1)}, {"name", "Ada"}, {"replay", run}};
        // In a merge patch a null value removes the key, so the case with a null name sends a body
        // without any name.
        b.merge_patch(change);
        return b.dump();
    };
    // The cases include a date that has the right form but is not in the calendar, brackets nested
    // 100000 deep, and a body of 17 MiB that must be refused for its size with 413.
    struct Case {
        std::string body, type;
        int status;
    } cases[] = {
        {"not json", "application/json", 400},
        {"[1, 2]", "application/json", 400},
        {body({}), "text/plain", 400},
        {body({{"day", "2026-02-30"}}), "application/json", 400},
        {body({{"install", "ABC"}}), "application/json", 400},
        {body({{"name",
                "\xe2\x80\xae"
                "evil"}}),
         "application/json", 400},
        {body({{"name", nullptr}}), "application/json", 400},
        {body({{"replay", "{}"}}), "application/json", 400},
        {std::string(100000, '[') + std::string(100000, ']'), "application/json", 400},
        {std::string(17u << 20, ' '), "application/json", 413},
    };
    for (const Case& c : cases) {
        auto r = http_->Post("/v1/runs", c.body, c.type.c_str());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status) << c.body.substr(0, 80);
        json e = json::parse(r->body, nullptr, false);
        EXPECT_TRUE(e.contains("error") && e["error"].get<std::string>().find('\n') == std::string::npos)
            << r->body;
    }
    Get("/v1/runs/999", 404);
    // This id has more digits than a 64-bit integer can hold and must still be answered as not
    // found.
    Get("/v1/runs/99999999999999999999999", 404);
    Get("/v1/runs/999/replay", 404);
    Get("/v1/board?day=yesterday", 400);
    Get("/v1/board?install=1", 400);
    EXPECT_EQ(Count("SELECT count(*) FROM runs"), 0);
}

TEST_F(Server, SubmissionsAreRateLimitedPerInstallAndAddress) {
    // Install 1 uses up its two, and its third try is refused without counting towards the
    // address. Install 2 then takes the address's third place, and install 3 is refused although
    // it has sent nothing before.
    StartServer({"--rate-install", "2", "--rate-address", "3"});
    int n = 0;
    auto submit = [&](int install) {
        json r = Recording();
        r["written_at"] = ++n;  // another replay each time, not a resubmission
        return Submit(r, install);
    };
    EXPECT_EQ(submit(1)->status, 202);
    EXPECT_EQ(submit(1)->status, 202);
    auto limited = submit(1);
    EXPECT_EQ(limited->status, 429);
    EXPECT_GT(std::stoi(limited->get_header_value("Retry-After")), 0);
    EXPECT_EQ(submit(2)->status, 202);
    EXPECT_EQ(submit(3)->status, 429);  // the address's third, and more
    EXPECT_EQ(Count("SELECT count(*) FROM runs"), 3);
}

TEST_F(Server, AKilledWorkerLeavesItsRunToAnother) {
    const json& run = Recording();
    StartServer();
    const long long id = SubmitId(run, 1);
    const pid_t worker = StartWorker();
    // Mid-run: it has begun the replay.
    for (int i = 0; i < 2000 && Count("SELECT count(*) FROM run_attempts") == 0; ++i)
        std::this_thread::sleep_for(2ms);
    // SIGKILL gives the worker no chance to clean up, so the run's return to the queue cannot
    // depend on the worker's own code.
    kill(worker, SIGKILL);
    Reap(worker);
    // The attempt is visible from another connection while the run is still pending, so it was
    // committed before the verdict. That is how runs that bring workers down can be counted.
    ASSERT_EQ(Count("SELECT count(*) FROM run_attempts"), 1);
    EXPECT_EQ(Get("/v1/runs/" + std::to_string(id))["status"], "pending");

    Drain();
    EXPECT_EQ(Get("/v1/runs/" + std::to_string(id))["status"], "accepted");
    EXPECT_EQ(Count("SELECT count(*) FROM run_attempts"), 2);
}

TEST_F(Server, TwoWorkersNeverVerifyOneRunTwice) {
    const json& run = Recording();
    StartServer();
    constexpr int kRuns = 6;
    for (int i = 0; i < kRuns; ++i) SubmitId(run, i);
    // Both workers start before either is waited for, so they compete for the same six runs.
    const pid_t a = StartWorker({"--drain"}), b = StartWorker({"--drain"});
    int sa = 0, sb = 0;
    waitpid(a, &sa, 0);
    waitpid(b, &sb, 0);
    Forget(a);
    Forget(b);
    EXPECT_TRUE(WIFEXITED(sa) && WIFEXITED(sb));
    EXPECT_EQ(Count("SELECT count(*) FROM runs WHERE status = 'accepted'"), kRuns);
    EXPECT_EQ(Count("SELECT count(*) FROM run_attempts"), kRuns);
    // The total alone could hide one run tried twice and another not at all; six attempts on six
    // different runs mean one each.
    EXPECT_EQ(Count("SELECT count(DISTINCT run_id) FROM run_attempts"), kRuns);
}

}  // namespace

namespace {

TEST(ServerProgram, RefusesToRunAsRoot) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can see it refuse";
    // The database host does not exist, so the expected line can come first only if the user is
    // checked before connecting. popen reads standard output alone, hence the redirection of
    // standard error.
    const std::string cmd = (kBuild / "ticles-server").string() + " verify --db 'host=/nonexistent' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    char line[256] = "";
    ASSERT_TRUE(std::fgets(line, sizeof line, p));
    const int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // fgets keeps the line break, so the expected text ends with one.
    EXPECT_STREQ(line, "ticles-server: refusing to run as root; run it as an unprivileged user\n");
}

}  // namespace
