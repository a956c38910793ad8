/*
 * Spreads numbered tasks over the calling thread and a set of threads started at construction. Run
 * publishes a job under the mutex and wakes the threads; they and the caller then claim task
 * numbers from one atomic word, and whoever finishes the last task wakes the caller. Only one Run
 * may be active at a time, since the job, its size and the counters belong to the whole object.
 */
#include "platform/render/SoftwareRasterWorkers.h"

#include <algorithm>

#include "platform/core/Threads.h"

namespace platform::raster {

Workers::Workers(int lanes) {
    if (lanes <= 0) lanes = static_cast<int>(std::thread::hardware_concurrency());
    lanes_ = kHasThreads ? std::clamp(lanes, 1, kMaxLanes) : 1;
    // Lane 0 is the caller, so four lanes start three threads, numbered 1 to 3.
    for (int i = 1; i < lanes_; ++i) threads_.emplace_back([this, i] { Loop(i); });
}

Workers::~Workers() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void Workers::Take(uint32_t run, int lane) {
    uint64_t w = work_.load(std::memory_order_acquire);
    for (;;) {
        const auto task = static_cast<uint32_t>(w);
        const int tasks = tasks_.load(std::memory_order_relaxed);
        if (w >> 32 != run || task >= static_cast<uint32_t>(tasks)) return;
        if (!work_.compare_exchange_weak(w, w + 1, std::memory_order_acq_rel)) continue;
        (*job_)(static_cast<int>(task), lane);
        // Locking before the notify keeps the signal from falling between the caller's test of
        // finished_ and its going to sleep.
        if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == tasks) {
            std::lock_guard lock(mutex_);
            done_.notify_one();
        }
        w = work_.load(std::memory_order_acquire);
    }
}

void Workers::Loop(int lane) {
    uint32_t seen = 0;
    for (;;) {
        uint32_t run;
        {
            std::unique_lock lock(mutex_);
            // Comparing run numbers ignores spurious wake-ups and still catches a run announced
            // while this thread was busy.
            wake_.wait(lock, [&] { return stop_ || run_ != seen; });
            if (stop_) return;
            run = seen = run_;
        }
        Take(run, lane);
    }
}

void Workers::Run(int tasks, const std::function<void(int, int)>& f) {
    if (threads_.empty() || tasks <= 1) {
        for (int t = 0; t < tasks; ++t) f(t, 0);
        return;
    }
    uint32_t run;
    {
        std::lock_guard lock(mutex_);
        job_ = &f;
        tasks_.store(tasks, std::memory_order_relaxed);
        finished_.store(0, std::memory_order_relaxed);
        run = ++run_;
        work_.store(static_cast<uint64_t>(run) << 32, std::memory_order_release);
    }
    wake_.notify_all();
    Take(run, 0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == tasks; });
}

}  // namespace platform::raster
