#pragma once
// Daily runs waiting to be sent: one file per run in a folder beside the replays, each the
// whole body of its POST, written atomically, so a crash between the write and the send loses
// nothing (the file is there, whole, at the next start) and never leaves half a run. A file is
// removed only once the server has it (202, or 409: it had it already). A run the server will
// never take (another 4xx) is kept aside with the reason, in "refused/", and shown once.
//
// The sender posts every waiting file through the game's HTTP client; without a network they
// stay and go at the next Flush (the next start, the next DAILY).

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace daily {

class SubmitQueue {
public:
    explicit SubmitQueue(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& folder() const { return folder_; }

    // Writes one run's body; false and `why` when it cannot be written.
    bool Add(const std::string& body, std::string& why, std::filesystem::path* file = nullptr) const;
    // The waiting runs, oldest first.
    std::vector<std::filesystem::path> Pending() const;
    bool Read(const std::filesystem::path& file, std::string& body) const;
    void Remove(const std::filesystem::path& file) const;
    // Moves `file` to refused/ with `reason` beside it.
    void SetAside(const std::filesystem::path& file, const std::string& reason) const;
    // The reasons of runs set aside and not shown yet; each is shown once.
    std::vector<std::string> TakeNotices() const;

private:
    std::filesystem::path folder_;
};

class SubmitSender {
public:
    // What became of one run, on the frame loop: sent (the server's id), refused for good
    // (`error`), or still waiting (`error`: why it could not be sent now).
    struct Outcome {
        enum Kind { Sent, Refused, Waiting } kind = Waiting;
        long long id = 0;
        std::string error;
    };
    using Listener = std::function<void(const Outcome&)>;

    SubmitSender(const SubmitQueue& queue, platform::net::HttpClient& http) : queue_(queue), http_(http) {}
    // Posts every waiting run not already on its way to `server`.
    void Flush(const platform::net::Url& server);
    void SetListener(Listener l) { listener_ = std::move(l); }
    std::size_t inFlight() const { return sending_.size(); }

private:
    const SubmitQueue& queue_;
    platform::net::HttpClient& http_;
    std::set<std::filesystem::path> sending_;
    Listener listener_;
};

}  // namespace daily
