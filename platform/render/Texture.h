#pragma once
// An RGBA8 picture made in code, shared by the sprites cut from it. The renderer uploads it
// on first use and again whenever its version changes.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// One pixel, 8 bits per channel, straight (not premultiplied) alpha.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
    // Each channel clamped to [0, 1] and rounded half away from zero, as lround does.
    static Color32 From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

private:
    // Inline and without a library call: art conversion runs it four times a texel. For
    // x >= 0, x - trunc(x) is exact, so the comparison rounds exactly as lround.
    static uint8_t ToByte(float v) {
        if (!(v > 0)) return 0;  // NaN too
        if (v >= 1) return 255;
        float x = v * 255.0f;
        int i = static_cast<int>(x);
        return static_cast<uint8_t>(i + (x - static_cast<float>(i) >= 0.5f));
    }
};

enum class FilterMode { Point, Bilinear };

class Texture {
public:
    Texture(int width, int height);
    static std::shared_ptr<Texture> Create(int width, int height) {
        return std::make_shared<Texture>(width, height);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    // Row 0 is the top row of the picture.
    Color32 GetPixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void SetPixel(int x, int y, Color32 c) {
        pixels_[static_cast<size_t>(y) * width_ + x] = c;
        ++version_;
    }
    const std::vector<Color32>& pixels() const { return pixels_; }
    // Direct access for bulk drawing; call Apply() afterwards so the renderer uploads again.
    std::vector<Color32>& mutablePixels() { return pixels_; }
    void Apply() { ++version_; }
    void Fill(Color32 c);

    FilterMode filterMode = FilterMode::Bilinear;

    // Unique for the process: the renderer's upload cache keys on it.
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    // Every pixel fully opaque (lets the renderer skip blending).
    bool IsOpaque() const;

private:
    int width_, height_;
    std::vector<Color32> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace platform
