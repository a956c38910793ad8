#include "platform/render/SoftwareRasterWorkers.h"

#include <algorithm>

#include "platform/core/Threads.h"

namespace platform::raster {

Workers::Workers(int lanes) {
    if (lanes <= 0) lanes = static_cast<int>(std::thread::hardware_concurrency());
    lanes_ = kHasThreads ? std::clamp(lanes, 1, kMaxLanes) : 1;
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

void Workers::Take(int lane) {
    for (int t = next_.fetch_add(1, std::memory_order_relaxed); t < tasks_;
         t = next_.fetch_add(1, std::memory_order_relaxed))
        (*job_)(t, lane);
}

void Workers::Loop(int lane) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
        }
        Take(lane);
        bool last;
        {
            std::lock_guard lock(mutex_);
            last = --busy_ == 0;
        }
        if (last) done_.notify_one();
    }
}

void Workers::Run(int tasks, const std::function<void(int, int)>& f) {
    if (threads_.empty() || tasks <= 1) {
        for (int t = 0; t < tasks; ++t) f(t, 0);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        job_ = &f;
        tasks_ = tasks;
        next_.store(0, std::memory_order_relaxed);
        busy_ = static_cast<int>(threads_.size());
        ++generation_;
    }
    wake_.notify_all();
    Take(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0; });
    job_ = nullptr;
}

}  // namespace platform::raster
