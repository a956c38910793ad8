#include "tools/flashcount/FlashCounter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tools {

namespace {
// The colour bytes of an RGBA pixel read as one little- or big-endian word: alpha is ignored.
const uint32_t kRgbMask = [] {
    uint8_t bytes[4] = {0xff, 0xff, 0xff, 0};
    uint32_t m;
    std::memcpy(&m, bytes, 4);
    return m;
}();

const std::array<float, 256>& Linear() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            double c = i / 255.0;
            t[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}
}  // namespace

float RelativeLuminance(uint8_t r, uint8_t g, uint8_t b) {
    const auto& lin = Linear();
    return 0.2126f * lin[r] + 0.7152f * lin[g] + 0.0722f * lin[b];
}

FlashCounter::FlashCounter(int width, int height, FlashSettings settings)
    : s_(settings),
      pixels_(static_cast<size_t>(width) * height),
      lo_(pixels_),
      hi_(pixels_),
      dir_(pixels_, 0),
      changedAt_(pixels_, -1),
      last_(pixels_ * 4) {
    s_.together = std::max(1, s_.together);
    up_.assign(static_cast<size_t>(s_.together), 0);
    down_.assign(static_cast<size_t>(s_.together), 0);
}

// One pixel's new luminance against its extremes since its last change.
inline void FlashCounter::Step(size_t i, float l, int32_t now) {
    int8_t d = 0;
    // The minimum change is compared with a hair of slack: a step of exactly 0.1 stored in
    // floats must count.
    if (dir_[i] != 1 && l - lo_[i] >= s_.minChange - 1e-6f && lo_[i] < s_.darkBelow)
        d = 1;
    else if (dir_[i] != -1 && hi_[i] - l >= s_.minChange - 1e-6f && l < s_.darkBelow)
        d = -1;
    if (d == 0) {
        lo_[i] = std::min(lo_[i], l);
        hi_[i] = std::max(hi_[i], l);
        return;
    }
    // A pixel whose previous change is still counted (recent, and after the screen's last
    // change) moves to its new one.
    const int32_t before = changedAt_[i];
    if (before > screenAt_ && now - before < s_.together)
        --(dir_[i] == 1 ? up_ : down_)[before % s_.together];
    ++(d == 1 ? up_ : down_)[now % s_.together];
    dir_[i] = d;
    changedAt_[i] = now;
    lo_[i] = hi_[i] = l;
}

void FlashCounter::BeginFrame() {
    // The slot of the frame `together` frames ago becomes this frame's.
    const size_t slot = static_cast<size_t>(frames_ % s_.together);
    up_[slot] = down_[slot] = 0;
}

void FlashCounter::AddFrame(const uint8_t* rgba) {
    BeginFrame();
    const auto& lin = Linear();
    auto luminance = [&](const uint8_t* p) {
        return 0.2126f * lin[p[0]] + 0.7152f * lin[p[1]] + 0.0722f * lin[p[2]];
    };
    if (frames_ == 0) {
        for (size_t i = 0; i < pixels_; ++i) lo_[i] = hi_[i] = luminance(rgba + 4 * i);
    } else {
        // A pixel whose colour did not change cannot change its state: most of a frame is
        // skipped on a word compare.
        const int32_t now = static_cast<int32_t>(frames_);
        for (size_t i = 0; i < pixels_; ++i) {
            uint32_t word, before;
            std::memcpy(&word, rgba + 4 * i, 4);
            std::memcpy(&before, last_.data() + 4 * i, 4);
            if (((word ^ before) & kRgbMask) == 0) continue;
            Step(i, luminance(rgba + 4 * i), now);
        }
    }
    std::memcpy(last_.data(), rgba, pixels_ * 4);
    EndFrame();
}

void FlashCounter::AddLuminance(const float* lum) {
    BeginFrame();
    if (frames_ == 0) {
        std::copy(lum, lum + pixels_, lo_.begin());
        std::copy(lum, lum + pixels_, hi_.begin());
    } else {
        const int32_t now = static_cast<int32_t>(frames_);
        for (size_t i = 0; i < pixels_; ++i) Step(i, lum[i], now);
    }
    EndFrame();
}

void FlashCounter::EndFrame() {
    const double area = s_.minArea * static_cast<double>(pixels_);
    size_t up = 0, down = 0;
    for (size_t n : up_) up += n;
    for (size_t n : down_) down += n;
    int d = 0;
    if (screenDir_ != 1 && static_cast<double>(up) >= area)
        d = 1;
    else if (screenDir_ != -1 && static_cast<double>(down) >= area)
        d = -1;
    if (d != 0) {
        screenDir_ = d;
        screenAt_ = frames_;
        std::fill(up_.begin(), up_.end(), 0);
        std::fill(down_.begin(), down_.end(), 0);
        changes_.push_back(frames_);
    }
    ++frames_;
}

double FlashCounter::MaxFlashesInAnySecond() const {
    size_t best = 0;
    for (size_t a = 0, b = 0; b < changes_.size(); ++b) {
        while (changes_[b] - changes_[a] >= s_.fps) ++a;
        best = std::max(best, b - a + 1);
    }
    return best / 2.0;
}

std::vector<double> FlashCounter::FlashesPerSecond() const {
    std::vector<double> out(static_cast<size_t>((frames_ + s_.fps - 1) / s_.fps), 0.0);
    for (long long f : changes_) out[static_cast<size_t>(f / s_.fps)] += 0.5;
    return out;
}

}  // namespace tools
