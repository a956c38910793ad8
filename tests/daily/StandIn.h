/*
 * Runs an HTTP server on its own thread and answers from plain public fields that the test fills
 * in beforehand and reads afterwards. Submitted bodies pile up in `received`, and a run's id is
 * its position there plus one, which is how the replay route finds it again. The board is not
 * worked out from those runs: it is whatever JSON the test put in. Handlers run on the server's
 * threads, so `mutex_` guards the fields they share with the test.
 */
#pragma once
// A stand-in for the daily server in the test's own process: it speaks the protocol the game
// expects (the day, submissions with their answers, the board, a run's replay) on a port of
// 127.0.0.1 picked by the system, and keeps what it was sent. It checks nothing a real server
// verifies: it answers what the test tells it to.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "replay/Replay.h"

namespace testing_support {

class DailyStandIn {
public:
    DailyStandIn() {
        server_.Get("/v1/daily", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.set_content(daily.dump(), "application/json");
        });
        server_.Post("/v1/runs", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // The `false` turns parse exceptions off: an unreadable body becomes a discarded
            // value, which fails the `is_object` check below and gets the 400.
            nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
            // Any other status refuses each submission before its body is looked at, so `received`
            // stays as it was.
            if (submitStatus != 202) {
                res.status = submitStatus;
                res.set_content(nlohmann::json{{"error", submitError}}.dump(), "application/json");
                return;
            }
            if (!body.is_object() || !body.contains("replay")) {
                res.status = 400;
                res.set_content(R"({"error":"malformed body"})", "application/json");
                return;
            }
            // Bodies are compared as parsed JSON, so key order and spacing do not matter. Sending
            // the second stored body again finds i = 1 and answers 409 with id 2, storing nothing.
            for (size_t i = 0; i < received.size(); ++i)
                if (received[i] == body) {
                    res.status = 409;
                    res.set_content(nlohmann::json{{"id", i + 1}}.dump(), "application/json");
                    return;
                }
            received.push_back(body);
            res.status = 202;
            res.set_content(nlohmann::json{{"id", received.size()}, {"status", "pending"}}.dump(),
                            "application/json");
        });
        server_.Get("/v1/board", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            boardQueries.push_back(req.params.count("day") ? req.get_param_value("day") : "");
            res.set_content(board.dump(), "application/json");
        });
        server_.Get(R"(/v1/runs/(\d+)/replay)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            size_t id = std::stoul(req.matches[1]);
            // With two runs stored, ids 1 and 2 are found while 0 and 3 get the 404. Zero needs
            // its own test because `id - 1` would wrap around.
            if (id == 0 || id > received.size()) {
                res.status = 404;
                res.set_content(R"({"error":"no such run"})", "application/json");
                return;
            }
            res.set_content(received[id - 1]["replay"].dump(), "application/json");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
            res.set_content("{}", "application/json");
        });
        // Binding before the thread starts means `port` is known at once, and the wait below holds
        // the constructor until the server is running.
        port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~DailyStandIn() {
        // `stop` makes the listening call return, so the join can finish; destroying a thread that
        // is still joinable would end the process.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

    std::mutex mutex_;
    nlohmann::json daily = {{"day", "2026-12-30"}, {"seed", 4242}, {"song", ""}, {"game", replay::GameVersion()}};
    nlohmann::json board = {{"day", "2026-12-30"}, {"rows", nlohmann::json::array()}, {"you", nullptr}};
    int submitStatus = 202;
    std::string submitError;
    int slowMs = 0;
    std::vector<nlohmann::json> received;
    std::vector<std::string> boardQueries;
    int port = 0;

private:
    httplib::Server server_;
    std::thread thread_;
};

}  // namespace testing_support
