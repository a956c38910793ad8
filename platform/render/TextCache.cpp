/*
 * Renders strings into textures and keeps them in a map keyed by pixel size and text. Get returns
 * a stored texture or makes one, and stamps it with the current frame number. EndFrame advances
 * that number and is the only place that evicts entries before destruction, so it has to be called
 * once per frame.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>

#include "platform/core/Log.h"

namespace platform {

namespace {
constexpr long long kKeepFrames = 120;   // a string unused this long is dropped
constexpr size_t kMaxEntries = 1024;     // and never more than this many (a score that counts fast)
constexpr int kMinPixels = 4, kMaxPixels = 512;
}  // namespace

struct TextCache::Impl {
    TTF_Font* font = nullptr;
    bool ttfStarted = false;
    int currentSize = 0;
    long long frame = 0;
    struct Entry {
        std::shared_ptr<Texture> texture;
        long long lastUsed = 0;
    };
    std::map<std::pair<int, std::string>, Entry, std::less<>> entries;
};

TextCache::TextCache(std::string fontPath) : impl_(std::make_unique<Impl>()) {
    if (TTF_Init() != 0) {
        Log::Error(std::string("text is not drawn: SDL_ttf did not start: ") + TTF_GetError());
        return;
    }
    impl_->ttfStarted = true;
    impl_->currentSize = 32;
    impl_->font = TTF_OpenFont(fontPath.c_str(), impl_->currentSize);
    if (!impl_->font)
        Log::Error("text is not drawn: cannot open the font " + fontPath + " (install fonts-dejavu-core): " +
                   TTF_GetError());
}

TextCache::~TextCache() {
    impl_->entries.clear();
    if (impl_->font) TTF_CloseFont(impl_->font);
    // The font must be closed before this, and the call pairs only with a TTF_Init that succeeded.
    if (impl_->ttfStarted) TTF_Quit();
}

bool TextCache::ok() const { return impl_->font != nullptr; }

size_t TextCache::size() const { return impl_->entries.size(); }

const Texture* TextCache::Get(std::string_view text, int pixelSize) {
    if (!impl_->font || text.empty()) return nullptr;
    // Clamped before the key is built, so requests for 600 and 512 pixels share one entry.
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    auto key = std::make_pair(pixelSize, std::string(text));
    auto it = impl_->entries.find(key);
    if (it != impl_->entries.end()) {
        it->second.lastUsed = impl_->frame;
        return it->second.texture.get();
    }
    if (impl_->currentSize != pixelSize) {
        TTF_SetFontSize(impl_->font, pixelSize);
        impl_->currentSize = pixelSize;
    }
    // Uses the key's copy of the text, because a string_view need not end in a null character.
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(impl_->font, key.second.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (!argb) return nullptr;
    auto tex = Texture::Create(argb->w, argb->h);
    auto& px = tex->mutablePixels();
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // The pitch is in bytes and may be larger than four times the width, so rows are stepped
        // in bytes.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        // Alpha is the top byte of an ARGB8888 value: 0x80FFFFFF gives 128.
        for (int x = 0; x < argb->w; ++x)
            px[static_cast<size_t>(y) * argb->w + x] = {255, 255, 255, static_cast<uint8_t>(row[x] >> 24)};
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    tex->Apply();
    // Taken before the move; the texture itself stays where it is when the map takes ownership.
    const Texture* out = tex.get();
    impl_->entries[std::move(key)] = {std::move(tex), impl_->frame};
    return out;
}

void TextCache::EndFrame() {
    ++impl_->frame;
    for (auto it = impl_->entries.begin(); it != impl_->entries.end();) {
        // An entry last used in frame 10 goes when the counter reaches 131. Above the size limit,
        // entries go in key order, smallest pixel size first, until 1024 remain.
        if (impl_->frame - it->second.lastUsed > kKeepFrames || impl_->entries.size() > kMaxEntries)
            it = impl_->entries.erase(it);
        else
            ++it;
    }
}

}  // namespace platform
