#pragma once
// Threads that draw a frame's bands beside the caller (internal to the software rasteriser).
// Run(n, f) calls f(task, lane) once for each task in [0, n), spread over the caller and the
// workers, and returns when all are done. A lane is a number in [0, lanes()) that no two calls
// running at the same time share: each lane owns its own scratch. Tasks are taken in any order
// by any lane, so f must give the same result wherever it runs. The browser build has no
// threads: there, and with one lane, Run is a plain loop on the caller.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::raster {

class Workers {
  public:
    // `lanes` counts the caller; 0 picks one per core, up to kMaxLanes.
    explicit Workers(int lanes = 0);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    static constexpr int kMaxLanes = 8;
    int lanes() const { return lanes_; }
    void Run(int tasks, const std::function<void(int task, int lane)>& f);

  private:
    void Loop(int lane);
    void Take(int lane);
    int lanes_ = 1;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    uint64_t generation_ = 0;  // under mutex_: bumped for each Run
    int busy_ = 0;             // under mutex_: workers still in the current Run
    bool stop_ = false;        // under mutex_
    const std::function<void(int, int)>* job_ = nullptr;
    int tasks_ = 0;
    std::atomic<int> next_{0};  // the next task to take
};

}  // namespace platform::raster
