#pragma once
// A small HTTP client for the game's own server (the daily run): requests are queued and sent
// one at a time by a worker thread; each answer comes back to the frame loop, where its callback
// runs in the next FrameBegin after it arrived, as the ad network's callbacks do. Nothing here
// blocks the frame loop.
//
// http:// always; https:// with the system's certificate store, the server's certificate
// checked. Every failure is one line: a refused connection, a timeout, a status that is not
// 2xx (with the server's own "error" text when it gave one).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/Service.h"

namespace platform::net {

// A server address: scheme, host, port and a base path (no trailing slash), e.g.
// "https://daily.example.org/ticles".
struct Url {
    std::string scheme;  // "http" or "https"
    std::string host;
    int port = 0;
    std::string base;  // "" or "/path"
    // "scheme://host:port", what the connection is made to.
    std::string Origin() const;
    std::string Text() const { return Origin() + base; }
};

// Empty and `out` set when `text` is an http:// or https:// URL with a host (an optional port,
// an optional path; no user name or password, no query or fragment); else one line.
std::string ParseUrl(std::string_view text, Url& out);

struct HttpResult {
    int status = 0;          // 0: no answer (the connection failed or timed out)
    std::string body;        // the answer's body, whatever its status
    std::string error;       // empty on a 2xx answer; else one line
    std::string retryAfter;  // the Retry-After header, when given
    bool ok() const { return error.empty(); }
};

struct HttpSettings {
    double connectSeconds = 5;
    double readSeconds = 15;
    std::size_t maxBody = 16u << 20;  // larger answers are cut off as an error
};

class HttpClient final : public Service {
public:
    using Callback = std::function<void(const HttpResult&)>;

    explicit HttpClient(HttpSettings settings = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // `path` under the server's base ("/v1/daily"); `cb` runs on the frame loop.
    void Get(const Url& server, const std::string& path, Callback cb);
    void PostJson(const Url& server, const std::string& path, std::string body, Callback cb);

    // Runs the callbacks of the answers that arrived (the frame loop; also for tests).
    void FrameBegin(Host&) override { Deliver(); }
    void Deliver();
    // Requests not yet answered on the frame loop (queued, in flight, or waiting for Deliver).
    std::size_t pending() const;
    // Tests: waits until every queued request has its answer (not yet delivered), at most
    // `seconds`. False on timeout.
    bool WaitIdle(double seconds) const;

    // The request itself, on the calling thread (the worker uses it). `exposeStop`, when given,
    // is handed a way to cut the request short from another thread while it runs, and an empty
    // one when it is over.
    using StopHook = std::function<void(std::function<void()>)>;
    static HttpResult Send(const HttpSettings& settings, const Url& server, const std::string& method,
                           const std::string& path, const std::string& body, const StopHook& exposeStop = {});

private:
    struct Job {
        Url server;
        std::string method, path, body;
        Callback cb;
        HttpResult result;
    };
    void Queue(Job job);
    void Run();

    HttpSettings settings_;
    mutable std::mutex mutex_;
    mutable std::condition_variable wake_;  // the worker: a job or the end
    mutable std::condition_variable done_;  // WaitIdle: a job answered
    std::deque<Job> inbox_;
    std::deque<Job> outbox_;
    std::size_t inFlight_ = 0;
    bool stopping_ = false;
    std::function<void()> stopCurrent_;  // cuts the request in flight short (the game is closing)
    std::thread worker_;
};

}  // namespace platform::net
