#pragma once
// A song being streamed to one voice (internal to platform/audio): a single-producer,
// single-consumer ring of decoded frames. The producer (the streaming thread, or the frame
// loop in pull mode) decodes ahead; the mixer consumes without locks or allocation.
//
// Frames are numbered from 0 for the whole life of the reader; the song repeats pass after
// pass (see StreamSource), so frame i is song frame i mod passFrames(). Whether a voice
// stops at the end of a pass or loops is the voice's business, not the reader's.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/Decode.h"

namespace platform::audio_detail {

class StreamReader {
  public:
    static constexpr int64_t kCapacity = 1 << 16;  // frames: about 1.4 s at 48 kHz

    explicit StreamReader(std::unique_ptr<StreamSource> source);
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    int channels() const { return channels_; }
    int64_t passFrames() const { return passFrames_; }

    // --- Producer: one thread at a time ---
    // Decodes until the ring is full or `maxFrames` more frames are buffered.
    void Fill(int64_t maxFrames = kCapacity);

    // --- Consumer (the mixer) ---
    uint64_t produced() const { return produced_.load(std::memory_order_acquire); }
    // Frame `index` (interleaved channels); valid for consumed() <= index < produced().
    const float* Frame(uint64_t index) const {
        return &ring_[static_cast<size_t>((index & (kCapacity - 1)) * static_cast<uint64_t>(channels_))];
    }
    // Frames before `index` are no longer needed.
    void Consume(uint64_t index) { consumed_.store(index, std::memory_order_release); }

  private:
    std::unique_ptr<StreamSource> source_;
    int channels_;
    int64_t passFrames_;
    std::vector<float> ring_;
    std::vector<float> chunk_;
    std::atomic<uint64_t> produced_{0};
    std::atomic<uint64_t> consumed_{0};
};

}  // namespace platform::audio_detail
