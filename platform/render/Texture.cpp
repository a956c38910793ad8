#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {
std::atomic<uint64_t> nextTextureId{1};
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Color32 Color32::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Texture::Texture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_)), id_(nextTextureId++) {}

void Texture::Fill(Color32 c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
    ++version_;
}

bool Texture::IsOpaque() const {
    return std::all_of(pixels_.begin(), pixels_.end(), [](Color32 p) { return p.a == 255; });
}

}  // namespace platform
