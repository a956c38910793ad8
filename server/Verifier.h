#pragma once
// The verification worker: takes pending runs from the database one at a time, plays each
// again with the game's own headless engine in this process, and marks it accepted with the
// score and distance it saw, or refused with the reason. The game keeps class-wide state, so a
// worker process plays one replay at a time; more workers are more processes.

#include <chrono>
#include <string>
#include <vector>

namespace server {

struct VerifyLimits {
    double seconds = 30;               // wall clock for one replay
    long long ticks = 60LL * 60 * 30;  // half an hour of play
};

struct Verdict {
    bool accepted = false;
    std::string reason;  // when refused: the contract's words
    int score = 0;
    double distance = 0;
};

// The run of `day` in `replayJson`, submitted on one of `allowedDays` ("YYYY-MM-DD": the day
// of the submission, and the day before it for a run finished just after midnight).
Verdict VerifyRun(const std::string& replayJson, const std::string& day,
                  const std::vector<std::string>& allowedDays, const std::vector<std::string>& songs,
                  const VerifyLimits& limits);

// The built-in songs' names (<data>/songs/index.json); empty when there are none.
std::vector<std::string> BuiltInSongs();

struct WorkerOptions {
    std::string db;
    VerifyLimits limits;
    long long memoryMiB = 2048;  // the address space of the worker process
    int pollMs = 250;            // how often an idle worker looks again
    bool drain = false;          // stop once nothing is pending
    int maxAttempts = 3;         // replays of one run begun and never finished before it is set aside
};
// Runs until killed (or, with `drain`, until the queue is empty). The exit code.
int RunWorker(const WorkerOptions& options);

}  // namespace server
