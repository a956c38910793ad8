#pragma once
// Text drawn with a TrueType font into textures, one texture per (string, pixel size),
// kept while it is in use. The textures hold white glyphs with coverage in alpha, so the
// renderer tints them with the text's colour.

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"

namespace platform {

// DejaVu Sans from Debian's fonts-dejavu-core.
constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextCache {
public:
    // A font that cannot be opened is reported once; Get then returns null.
    explicit TextCache(std::string fontPath = kDefaultFontPath);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    bool ok() const;
    // The texture for `text` at `pixelSize` (the font's em size in pixels); null for an
    // empty string or when there is no font. Valid until the next EndFrame.
    const Texture* Get(std::string_view text, int pixelSize);
    // Drops the textures not used for a while.
    void EndFrame();
    size_t size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
