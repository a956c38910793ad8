/*
 * Runs HTTP requests one at a time on a worker thread and hands the results back on the thread
 * that calls Deliver. Get and PostJson put a job in the inbox; Run takes it out, sends it with the
 * mutex released and moves it to the outbox, where it waits for Deliver to run its callback. The
 * mutex guards both queues, the in-flight count, the stopping flag and the hook that aborts the
 * current request. ParseUrl turns text into the Url these calls take, or gives the reason for
 * refusing it.
 */
#include "platform/net/HttpClient.h"

#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>

namespace platform::net {

namespace {

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The server's own one line from an {"error": "..."} body, or nothing.
std::string ServerError(const std::string& body) {
    // Exceptions are off: a body that is not JSON gives a discarded value, which fails the
    // is_object test.
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_object() && j.contains("error") && j["error"].is_string()) {
        std::string e = j["error"].get<std::string>();
        if (e.size() > 200) e.resize(200);
        // Line breaks become spaces so that the message stays on one line.
        for (char& c : e)
            if (c == '\n' || c == '\r') c = ' ';
        return e;
    }
    return {};
}

std::string Failure(const std::string& origin, httplib::Error e, std::size_t maxBody) {
    switch (e) {
        case httplib::Error::Connection:
            return "cannot connect to " + origin + " (refused or unreachable)";
        case httplib::Error::ConnectionTimeout:
            return "cannot connect to " + origin + ": timed out";
        case httplib::Error::Read:
            return origin + " gave no answer (timed out or closed)";
        case httplib::Error::Write:
            return "cannot send to " + origin + " (the connection closed)";
        // httplib reports this when the receiver in Send returns false, hence the message about
        // size; a limit of 8388608 >> 20 reads as 8 MiB.
        case httplib::Error::Canceled:
            return origin + " answered more than " + std::to_string(maxBody >> 20) + " MiB";
        case httplib::Error::SSLConnection:
        case httplib::Error::SSLLoadingCerts:
        case httplib::Error::SSLServerVerification:
            return "no secure connection to " + origin + " (" + httplib::to_string(e) + ")";
        default:
            return origin + ": " + httplib::to_string(e);
    }
}

}  // namespace

std::string Url::Origin() const {
    return scheme + "://" + host + ":" + std::to_string(port);
}

// Returns an empty string on success and the reason otherwise; `out` is written only at the end,
// so a refused text leaves it as it was.
std::string ParseUrl(std::string_view text, Url& out) {
    const std::string shown(text.substr(0, 80));
    auto refuse = [&](const std::string& why) { return "\"" + shown + "\" is not a server address: " + why; };
    Url u;
    std::string_view rest;
    if (text.starts_with("http://")) {
        u.scheme = "http";
        u.port = 80;
        rest = text.substr(7);
    } else if (text.starts_with("https://")) {
        u.scheme = "https";
        u.port = 443;
        rest = text.substr(8);
    } else {
        return refuse("only http:// and https:// are accepted");
    }
    size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    if (authority.find('@') != std::string_view::npos)
        return refuse("a user name or password does not belong in it");
    std::string_view host = authority;
    if (size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        std::string_view port = authority.substr(colon + 1);
        // Five digits at most keep the sum within int: 99999 passes this test and fails the range
        // check below.
        if (port.empty() || port.size() > 5) return refuse("the port is not a number from 1 to 65535");
        int p = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return refuse("the port is not a number from 1 to 65535");
            p = p * 10 + (c - '0');
        }
        if (p < 1 || p > 65535) return refuse("the port is not a number from 1 to 65535");
        u.port = p;
    }
    if (host.empty()) return refuse("it has no host");
    for (char c : host)
        if (!IsHostChar(c)) return refuse("the host may hold letters, digits, '-' and '.' only");
    // Request paths are appended to the base, so a query or fragment here would swallow them.
    if (path.find_first_of("?#") != std::string_view::npos) return refuse("no query or fragment");
    for (char c : path)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            return refuse("the path holds a space or a character outside ASCII");
    while (path.ends_with('/')) path.remove_suffix(1);
    u.host = std::string(host);
    // "/api/" is stored as "/api", so appending "/list" gives a single slash between them.
    u.base = std::string(path);
    out = u;
    return {};
}

HttpResult HttpClient::Send(const HttpSettings& settings, const Url& server, const std::string& method,
                            const std::string& path, const std::string& body, const StopHook& exposeStop) {
    HttpResult r;
    httplib::Client cli(server.Origin());
    if (!cli.is_valid()) {
        r.error = "cannot use " + server.Origin() + " (no secure connections in this build)";
        return r;
    }
    auto seconds = [](double s) {
        // Going through microseconds keeps fractions: 0.5 seconds becomes 500000, not 0.
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(s));
    };
    cli.set_connection_timeout(seconds(settings.connectSeconds));
    cli.set_read_timeout(seconds(settings.readSeconds));
    cli.set_write_timeout(seconds(settings.readSeconds));
    cli.set_follow_location(false);  // the answer comes from the server that was asked
    cli.set_keep_alive(false);
    if (exposeStop) exposeStop([&cli] { cli.stop(); });
    // Takes the stop function back on every return path. It is declared after cli and so destroyed
    // before it, which keeps the hook from reaching a client that is gone.
    struct Unexpose {
        const StopHook& hook;
        ~Unexpose() {
            if (hook) hook({});
        }
    } unexpose{exposeStop};
    const std::string target = server.base + path;
    httplib::Headers headers{{"Accept", "application/json"}};
    httplib::Result res{nullptr, httplib::Error::Unknown};
    if (method == "POST") {
        res = cli.Post(target, headers, body, "application/json");
        if (res && res->body.size() > settings.maxBody) {
            r.error =
                server.Origin() + " answered more than " + std::to_string(settings.maxBody >> 20) + " MiB";
            return r;
        }
    } else {
        std::string got;
        res = cli.Get(target, headers, [&](const char* data, size_t n) {
            // Tested before appending, so `got` never exceeds maxBody; returning false aborts the
            // transfer.
            if (got.size() + n > settings.maxBody) return false;
            got.append(data, n);
            return true;
        });
        if (res) res->body = std::move(got);
    }
    // Only a missing response ends here; an answer such as 404 counts as a result and goes on.
    if (!res) {
        r.error = Failure(server.Origin(), res.error(), settings.maxBody);
        return r;
    }
    r.status = res->status;
    r.body = std::move(res->body);
    r.retryAfter = res->get_header_value("Retry-After");
    // Status, body and Retry-After stay filled in beside the error: a 503 with {"error": "busy"}
    // ends in "answered 503: busy".
    if (r.status < 200 || r.status > 299) {
        std::string said = ServerError(r.body);
        r.error =
            server.Origin() + " answered " + std::to_string(r.status) + (said.empty() ? "" : ": " + said);
    }
    return r;
}

HttpClient::HttpClient(HttpSettings settings) : settings_(settings) {
    worker_ = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the worker cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
        inbox_.clear();  // what was not sent is dropped: callers keep what must not be lost
        // A request waiting on a slow server does not hold the game's exit.
        if (stopCurrent_) stopCurrent_();
    }
    wake_.notify_all();
    worker_.join();
}

void HttpClient::Get(const Url& server, const std::string& path, Callback cb) {
    Queue({server, "GET", path, {}, std::move(cb), {}});
}

void HttpClient::PostJson(const Url& server, const std::string& path, std::string body, Callback cb) {
    Queue({server, "POST", path, std::move(body), std::move(cb), {}});
}

void HttpClient::Queue(Job job) {
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void HttpClient::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !inbox_.empty(); });
        if (stopping_) return;
        Job job = std::move(inbox_.front());
        inbox_.pop_front();
        ++inFlight_;
        // Send calls the lambda below, which locks mutex_ itself: holding it here would deadlock,
        // and Queue and pending would block for the whole request.
        lock.unlock();
        job.result =
            Send(settings_, job.server, job.method, job.path, job.body, [this](std::function<void()> stop) {
                std::lock_guard guard(mutex_);
                stopCurrent_ = std::move(stop);
            });
        lock.lock();
        --inFlight_;
        outbox_.push_back(std::move(job));
        done_.notify_all();
    }
}

void HttpClient::Deliver() {
    std::deque<Job> ready;
    {
        std::lock_guard lock(mutex_);
        // Callbacks run after the lock is released, so they may queue new requests; those results
        // come with a later Deliver.
        ready.swap(outbox_);
    }
    for (Job& job : ready)
        if (job.cb) job.cb(job.result);
}

std::size_t HttpClient::pending() const {
    std::lock_guard lock(mutex_);
    return inbox_.size() + inFlight_ + outbox_.size();
}

// False when the time runs out first. Results still in the outbox do not count as work, so Deliver
// has to be called afterwards to run their callbacks.
bool HttpClient::WaitIdle(double seconds) const {
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [this] { return inbox_.empty() && inFlight_ == 0; });
}

}  // namespace platform::net
