/*
 * Runs the HTTP service for the daily pick, run submissions and the leaderboard. Serve migrates
 * the database, builds one Service and routes each path through Guarded to one of its methods,
 * which run on the server's worker threads and share only the options, the song list and the
 * connection pool. Submit checks a body from the cheapest test to the dearest, then stores the run
 * and answers that it is pending; the board lists only runs whose status has become accepted.
 * Handlers that need the database take a connection after their input checks, so a malformed
 * request never occupies one.
 */
#include "server/Api.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "daily/DailyDay.h"
#include "replay/Replay.h"
#include "server/Database.h"
#include "server/Names.h"
#include "server/Verifier.h"

namespace server {

namespace {
using nlohmann::json;

// Bounds the query and the loop in Board alike; the caller's own row may come on top of it.
constexpr int kBoardRows = 100;

// The dump throws on text that is not valid UTF-8; inside a handler, Guarded turns that into a
// 500.
void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Returns nothing, which lets a handler leave with "return Error(...)" in one statement.
void Error(httplib::Response& res, int status, const std::string& message) {
    Reply(res, status, json{{"error", message}});
}

// The forwarded header counts only if the service is set to run behind a proxy and the peer is
// this machine; otherwise a client could choose its own address and so its own rate limit.
std::string ClientAddress(const httplib::Request& req, bool behindProxy) {
    const bool loopback = req.remote_addr == "127.0.0.1" || req.remote_addr == "::1";
    if (!behindProxy || !loopback || !req.has_header("X-Forwarded-For")) return req.remote_addr;
    // The proxy appends the address it saw; anything before it came from the client.
    std::string forwarded = req.get_header_value("X-Forwarded-For");
    // With no comma the whole header is taken; "a, b" gives " b", which the trimming below turns
    // into "b".
    std::string last =
        forwarded.substr(forwarded.rfind(',') == std::string::npos ? 0 : forwarded.rfind(',') + 1);
    // A value of spaces alone is erased completely here, and the peer's address is used instead.
    last.erase(0, last.find_first_not_of(' '));
    last.erase(last.find_last_not_of(' ') + 1);
    return last.empty() ? req.remote_addr : last;
}

// How deep arrays and objects nest in JSON text, strings skipped: the parser's tree is walked
// recursively afterwards, so a body of a million brackets must be turned away before it.
int NestingDepth(std::string_view text) {
    // A single pass without recursion or allocation. For {"a":[1,"["]} the result is 2, because
    // the bracket inside the string is not counted.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}
constexpr int kMaxBodyDepth = 32;  // a replay nests six deep at most

// The run's id from the path; nothing for a number out of range.
std::optional<long long> RunId(const httplib::Request& req) {
    // The route admits digits only, so what can fail here is a number too large for long long; the
    // callers answer it with 404, like an id that does not exist.
    try {
        return std::stoll(req.matches[1].str());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// One instance serves all worker threads. After construction the handlers only read o and songs,
// so these need no lock.
struct Service {
    ServeOptions o;
    Pool pool;
    std::vector<std::string> songs = BuiltInSongs();

    explicit Service(const ServeOptions& options) : o(options), pool(options.db, options.threads) {}

    // Worked out from the current day and the song list loaded at start; it takes no connection
    // from the pool.
    void Daily(httplib::Response& res) {
        daily::DailyPick pick = daily::PickFor(daily::Today(), songs);
        Reply(res, 200,
              json{{"day", pick.day},
                   {"seed", pick.seed},
                   {"song", pick.song},
                   {"game", replay::GameVersion()}});
    }

    void Submit(const httplib::Request& req, httplib::Response& res) {
        // A prefix test, so "application/json; charset=utf-8" passes as well.
        if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0)
            return Error(res, 400, "the body must be application/json");
        if (NestingDepth(req.body) > kMaxBodyDepth)
            return Error(res, 400, "the body nests deeper than a run does");
        // With exceptions turned off, a syntax error gives a discarded value, which is not an
        // object and so falls to the next check.
        json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) return Error(res, 400, "the body is not a JSON object");
        // A missing key and a value of another type both read as an empty string, so each field
        // needs only one check below.
        auto text = [&](const char* key) {
            auto it = body.find(key);
            return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        const std::string day = text("day"), install = text("install");
        if (!daily::ParseDay(day)) return Error(res, 400, "\"day\" must be a day, YYYY-MM-DD");
        if (!IsInstallId(install))
            return Error(res, 400, "\"install\" must be 32 lowercase hexadecimal digits");
        std::string why;
        const std::string name = CheckName(text("name"), why);
        if (name.empty()) return Error(res, 400, why);
        auto replayIt = body.find("replay");
        if (replayIt == body.end() || !replayIt->is_object())
            return Error(res, 400, "\"replay\" must be a replay object");
        // The parsed replay is written out again, so spacing and key order in the request do not
        // matter: two bodies differing only in those give the same text and the same hash.
        const std::string replayText = replayIt->dump();
        const std::string addr = ClientAddress(req, o.behindProxy);

        auto db = pool.Take();
        // Every early return below destroys w without a commit, which rolls back and releases the
        // advisory locks. It is declared after db so that it ends before the connection is given
        // up.
        pqxx::work w(*db);
        // One submission of an install or an address at a time: the counts below stay true.
        w.exec_params("SELECT pg_advisory_xact_lock(1, hashtext($1))", install);
        // The order is fixed, install before address, under separate lock classes 1 and 2. A
        // submission waiting here therefore waits for one that already holds both, and two cannot
        // block each other.
        w.exec_params("SELECT pg_advisory_xact_lock(2, hashtext($1))", addr);
        pqxx::result dup = w.exec_params(
            "SELECT id FROM runs WHERE install = $1 AND replay_hash = encode(sha256(convert_to($2, 'UTF8')), "
            "'hex')",
            install, replayText);
        // Tested ahead of the rate limits, so resending a stored replay gives its id with a 409
        // even when the install has used up its allowance.
        if (!dup.empty()) {
            return Reply(
                res, 409,
                json{{"error", "this replay was submitted already"}, {"id", dup[0][0].as<long long>()}});
        }
        // Only stored runs count, whatever became of them; refused submissions leave no row. Both
        // limits must hold, and the install's is tested first.
        for (auto [column, limit] :
             {std::pair{"install", o.ratePerInstall}, std::pair{"client_addr", o.ratePerAddress}}) {
            // The column's name is one of the two above, never the client's.
            pqxx::result r =
                w.exec_params(std::string("SELECT count(*), EXTRACT(EPOCH FROM min(submitted_at) + "
                                          "make_interval(secs => $2) - now()) FROM runs WHERE ") +
                                  column + " = $1 AND submitted_at > now() - make_interval(secs => $2)",
                              column[0] == 'i' ? install : addr, o.rateWindow);
            if (r[0][0].as<long long>() >= limit) {
                // The wait lasts until the oldest counted run leaves the window, rounded up to at
                // least one second. With a window of 3600 s and an oldest run 3000.2 s old, 599.8
                // becomes 600.
                const long long after =
                    std::max(1LL, static_cast<long long>(std::ceil(r[0][1].as<double>())));
                res.set_header("Retry-After", std::to_string(after));
                return Error(res, 429,
                             std::string("too many submissions from this ") +
                                 (column[0] == 'i' ? "install" : "address") + "; try again later");
            }
        }
        pqxx::result id = w.exec_params(
            "INSERT INTO runs (day, install, name, client_addr, replay, replay_hash) VALUES ($1::date, $2, "
            "$3, $4, $5, "
            "encode(sha256(convert_to($5, 'UTF8')), 'hex')) RETURNING id",
            day, install, name, addr, replayText);
        // Must come before the reply: a failed commit throws, and the client must not be told of a
        // run that was not kept.
        w.commit();
        Reply(res, 202, json{{"id", id[0][0].as<long long>()}, {"status", "pending"}});
    }

    void Run(const httplib::Request& req, httplib::Response& res) {
        auto id = RunId(req);
        if (!id) return Error(res, 404, "no such run");
        auto db = pool.Take();
        pqxx::read_transaction w(*db);
        // The install and the client's address are not selected, so this public answer does not
        // reveal them.
        pqxx::result r = w.exec_params(
            "SELECT id, day::text, name, status, reason, score, distance FROM runs WHERE id = $1", *id);
        if (r.empty()) return Error(res, 404, "no such run");
        json out{{"id", r[0][0].as<long long>()},
                 {"day", r[0][1].c_str()},
                 {"name", r[0][2].c_str()},
                 {"status", r[0][3].c_str()}};
        if (!r[0][4].is_null()) out["reason"] = r[0][4].c_str();
        // A null score means there is no result to show yet. Distance is read on the strength of
        // score, so the two columns must be filled together.
        if (!r[0][5].is_null()) {
            out["score"] = r[0][5].as<int>();
            out["distance"] = r[0][6].as<double>();
        }
        Reply(res, 200, out);
    }

    void RunReplay(const httplib::Request& req, httplib::Response& res) {
        auto id = RunId(req);
        if (!id) return Error(res, 404, "no such run");
        auto db = pool.Take();
        pqxx::read_transaction w(*db);
        pqxx::result r = w.exec_params("SELECT replay FROM runs WHERE id = $1", *id);
        if (r.empty()) return Error(res, 404, "no such run");
        res.status = 200;
        // The stored text is sent as it is, without parsing it again, and whatever the run's
        // status.
        res.set_content(r[0][0].c_str(), "application/json");
    }

    void Board(const httplib::Request& req, httplib::Response& res) {
        std::string day = req.has_param("day") ? req.get_param_value("day") : daily::DayText(daily::Today());
        if (!daily::ParseDay(day)) return Error(res, 400, "\"day\" must be a day, YYYY-MM-DD");
        std::string install = req.has_param("install") ? req.get_param_value("install") : std::string();
        if (!install.empty() && !IsInstallId(install))
            return Error(res, 400, "\"install\" must be 32 lowercase hexadecimal digits");
        auto db = pool.Take();
        pqxx::read_transaction w(*db);
        // Each install's best accepted run is its row; ties go to the earlier submission.
        pqxx::result r = w.exec_params(
            "WITH best AS (SELECT DISTINCT ON (install) id, install, name, score, distance FROM runs "
            "WHERE day = $1::date AND status = 'accepted' ORDER BY install, score DESC, distance DESC, id), "
            "ranked AS (SELECT row_number() OVER (ORDER BY score DESC, distance DESC, id) AS rank, * FROM "
            "best) "
            "SELECT rank, id, install, name, score, distance FROM ranked WHERE rank <= $2 OR install = $3 "
            "ORDER BY rank",
            day, kBoardRows, install);
        // "you" stays null in the answer unless the query returned a row for the given install.
        json rows = json::array(), you = nullptr;
        for (const auto& row : r) {
            const long long rank = row[0].as<long long>();
            json entry{{"rank", rank},
                       {"id", row[1].as<long long>()},
                       {"name", row[3].c_str()},
                       {"score", row[4].as<int>()},
                       {"distance", row[5].as<double>()}};
            // The install id is compared here but never put in the answer. An install ranked 250
            // gets its place in "you", while "rows" still ends at 100.
            if (!install.empty() && install == row[2].c_str())
                you = json{{"rank", rank},
                           {"id", entry["id"]},
                           {"score", entry["score"]},
                           {"distance", entry["distance"]}};
            // entry is moved from here, so "you" has to copy its values first.
            if (rank <= kBoardRows) rows.push_back(std::move(entry));
        }
        Reply(res, 200, json{{"day", day}, {"rows", rows}, {"you", you}});
    }
};

// A handler whose database is away answers 503 rather than dropping the connection.
template <class F>
httplib::Server::Handler Guarded(F f) {
    // Holds f by value, because the handler outlives the call that made it. broken_connection has
    // to be caught first: it is itself a std::exception and would otherwise end as a 500.
    return [f](const httplib::Request& req, httplib::Response& res) {
        try {
            f(req, res);
        } catch (const pqxx::broken_connection&) {
            Error(res, 503, "the database is unavailable");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ticles-server: %s %s: %s\n", req.method.c_str(), req.path.c_str(),
                         e.what());
            Error(res, 500, "internal error");
        }
    };
}
}  // namespace

// Blocks while the server runs; returns 1 if there are no songs or the port cannot be had. A
// database failure during the migration is thrown to the caller, since Guarded covers only the
// handlers.
int Serve(const ServeOptions& o) {
    {
        // Scoped so that the migration's connection is closed, and the schema up to date, before
        // the pool is built.
        pqxx::connection c(o.db);
        for (const std::string& name : Migrate(c))
            std::fprintf(stderr, "ticles-server: applied %s\n", name.c_str());
    }
    // Declared before http because the routes capture it by reference and must not outlive it.
    Service s(o);
    if (s.songs.empty()) {
        std::fprintf(stderr, "ticles-server: no built-in songs found: the daily pick needs them\n");
        return 1;
    }
    httplib::Server http;
    // The library owns and deletes the queue. It has as many workers as the number given to the
    // pool.
    http.new_task_queue = [n = o.threads] { return new httplib::ThreadPool(n); };
    // Limits the whole request body, not just the replay inside it. The 413 text below states the
    // size in words and has to change along with this constant.
    http.set_payload_max_length(replay::kMaxReplayBytes);
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(100);  // an answer is one small write: never held back for an ACK
    http.Get("/v1/daily", Guarded([&](const httplib::Request&, httplib::Response& res) { s.Daily(res); }));
    http.Post("/v1/runs",
              Guarded([&](const httplib::Request& req, httplib::Response& res) { s.Submit(req, res); }));
    // The pattern must match the entire path, so this route does not catch the /replay one below.
    http.Get(R"(/v1/runs/(\d+))",
             Guarded([&](const httplib::Request& req, httplib::Response& res) { s.Run(req, res); }));
    http.Get(R"(/v1/runs/(\d+)/replay)",
             Guarded([&](const httplib::Request& req, httplib::Response& res) { s.RunReplay(req, res); }));
    http.Get("/v1/board",
             Guarded([&](const httplib::Request& req, httplib::Response& res) { s.Board(req, res); }));
    // What the library answers itself (no such path, a body over the limit) gets an error body too.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library also calls this for error answers made by the handlers; those already have a
        // body, which is kept.
        if (!res.body.empty()) return;
        Error(res, res.status,
              res.status == 413   ? "the body is over 16 MiB"
              : res.status == 404 ? "no such path"
                                  : "bad request");
    });
    // Binding apart from listening lets a taken port be reported, and the line below is printed
    // only once the port is held.
    if (!http.bind_to_port(o.host.c_str(), o.port)) {
        std::fprintf(stderr, "ticles-server: cannot listen on %s:%d\n", o.host.c_str(), o.port);
        return 1;
    }
    std::printf("ticles-server: listening on http://%s:%d\n", o.host.c_str(), o.port);
    // Output to a pipe or file is buffered, and the next call blocks, so without the flush the
    // line could stay unseen.
    std::fflush(stdout);
    return http.listen_after_bind() ? 0 : 1;
}

}  // namespace server
