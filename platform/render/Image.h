#pragma once
// A frame read back from the renderer: RGBA pixels, row 0 at the top.

#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

struct Image {
    int width = 0, height = 0;
    std::vector<Color32> pixels;

    Color32 At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Writes a PNG; false (and one error in the log) when the file cannot be written.
    bool SavePng(const std::string& file) const;
    // Reads a PNG (any format SDL_image reads, converted to RGBA); false and `error` set when
    // the file is missing or cannot be decoded.
    static bool LoadPng(const std::string& file, Image& out, std::string& error);
};

}  // namespace platform
