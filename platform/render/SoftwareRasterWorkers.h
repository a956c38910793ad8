#pragma once
// Threads that draw a frame's bands beside the caller (internal to the software rasteriser).
// Run(n, f) calls f(task, lane) once for each task in [0, n), spread over the caller and the
// workers, and returns when all are done. A lane is a number in [0, lanes()) that no two calls
// running at the same time share: each lane owns its own scratch. Tasks are taken in any order
// by any lane, so f must give the same result wherever it runs. The browser build has no
// threads: there, and with one lane, Run is a plain loop on the caller.
//
// The caller waits for the tasks, not for the workers: on a busy machine a worker that wakes
// late finds nothing left to take, and the frame does not wait for it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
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
    // Takes tasks of run `run` until none is left; a run that is over gives none.
    void Take(uint32_t run, int lane);
    int lanes_ = 1;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    bool stop_ = false;  // under mutex_
    // The current run: its job and size (written under mutex_ before the run is announced),
    // its number in the high half of `work_` and the next task to take in the low half, so
    // that a late worker can never take a task of a later run for the job of an earlier one.
    const std::function<void(int, int)>* job_ = nullptr;
    std::atomic<int> tasks_{0};  // a late worker may read it as the next run sets it
    uint32_t run_ = 0;           // under mutex_: the last run announced
    std::atomic<uint64_t> work_{0};
    std::atomic<int> finished_{0};  // tasks of the current run done
};

}  // namespace platform::raster
