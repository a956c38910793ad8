/*
 * Stores pixels with a process-wide unique id and a change counter.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}  // namespace

// Sizes below 1 become 1, so there is always a pixel; pixels_ relies on width_ and height_ being
// declared before it.
Texture::Texture(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_)),
      id_(nextTextureId++) {}

void Texture::Fill(Color32 c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
    ++version_;
}

bool Texture::IsOpaque() const {
    return std::all_of(pixels_.begin(), pixels_.end(), [](Color32 p) { return p.a == 255; });
}

}  // namespace platform
