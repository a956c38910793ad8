#include "platform/audio/Stream.h"

#include <algorithm>
#include <cstring>

namespace platform::audio_detail {

namespace {
constexpr int64_t kFillChunk = 16384;  // as much as the decoder reads at once (Decode.cpp)
}

StreamReader::StreamReader(std::unique_ptr<StreamSource> source)
    : source_(std::move(source)), channels_(source_->channels()), passFrames_(source_->passFrames()) {
    ring_.assign(static_cast<size_t>(kCapacity * channels_), 0.0f);
    chunk_.resize(static_cast<size_t>(kFillChunk * channels_));
}

void StreamReader::Fill(int64_t maxFrames) {
    uint64_t head = produced_.load(std::memory_order_relaxed);
    for (;;) {
        uint64_t tail = consumed_.load(std::memory_order_acquire);
        int64_t space = kCapacity - static_cast<int64_t>(head - tail);
        int64_t want = std::min({space, maxFrames, kFillChunk});
        // Decoding and resampling cost most per call, not per frame: with the ring nearly full,
        // wait until a whole chunk fits rather than top it up a frame's worth at a time.
        if (want <= 0 || (want < kFillChunk && maxFrames >= kFillChunk)) return;
        source_->Read(chunk_.data(), want);
        // Copy in up to two pieces around the end of the ring.
        size_t at = static_cast<size_t>(head & (kCapacity - 1));
        size_t first = std::min<size_t>(static_cast<size_t>(want), static_cast<size_t>(kCapacity) - at);
        std::memcpy(&ring_[at * channels_], chunk_.data(), first * channels_ * sizeof(float));
        if (first < static_cast<size_t>(want))
            std::memcpy(ring_.data(), chunk_.data() + first * channels_,
                        (want - first) * channels_ * sizeof(float));
        head += static_cast<uint64_t>(want);
        maxFrames -= want;
        produced_.store(head, std::memory_order_release);
    }
}

}  // namespace platform::audio_detail
