/*
 * Saves and loads PNG files through SDL surfaces. Saving encodes the pixels into a string in
 * memory and then hands it to WriteWholeFile; loading converts whatever was decoded to RGBA and
 * copies it into the image.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/core/BoundedFile.h"
#include "platform/core/Log.h"

namespace platform {

bool Image::SavePng(const std::string& file) const {
    if (width <= 0 || height <= 0) {
        Log::Error("cannot write " + file + ": no frame has been rendered");
        return false;
    }
    // The surface borrows the pixel array instead of copying it, so the array must stay unchanged
    // in place until the surface is freed. The const_cast is there because SDL takes a non-const
    // pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels.data()), width, height,
                                                        32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("cannot write " + file + ": " + SDL_GetError());
        return false;
    }
    // Encoded in memory, then written with every write checked: SDL_image's own file output
    // does not report a full disk.
    std::string png;
    SDL_RWops* sink = SDL_AllocRW();
    if (sink) {
        sink->type = SDL_RWOPS_UNKNOWN;
        sink->hidden.unknown.data1 = &png;
        // The sink can only be appended to: size and seek report failure, and read returns
        // nothing.
        sink->size = [](SDL_RWops*) -> Sint64 { return -1; };
        sink->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
        sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        sink->write = [](SDL_RWops* rw, const void* p, size_t size, size_t n) -> size_t {
            static_cast<std::string*>(rw->hidden.unknown.data1)
                ->append(static_cast<const char*>(p), size * n);
            // Returning the full count tells the encoder that everything was written.
            return n;
        };
        sink->close = [](SDL_RWops* rw) -> int {
            SDL_FreeRW(rw);
            return 0;
        };
    }
    // The final 1 has SDL_image close the sink, which frees it through the close callback above.
    // The string remains.
    int rc = sink ? IMG_SavePNG_RW(s, sink, 1) : -1;
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("cannot write the screenshot " + file + ": " + IMG_GetError());
        return false;
    }
    if (std::string why = WriteWholeFile(file, png); !why.empty()) {
        Log::Error("cannot write the screenshot " + file + ": " + why);
        return false;
    }
    return true;
}

bool Image::LoadPng(const std::string& file, Image& out, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        error = "cannot read " + file + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        error = "cannot convert " + file + ": " + SDL_GetError();
        return false;
    }
    // The output is touched only from here on, so a failed load leaves it as it was.
    out.width = s->w;
    out.height = s->h;
    out.pixels.resize(static_cast<size_t>(s->w) * s->h);
    SDL_LockSurface(s);
    // Rows are copied one by one because a surface's pitch may be larger than width * 4, while the
    // image's rows have no padding.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<void*>(out.pixels.data() + static_cast<size_t>(y) * s->w),
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<size_t>(s->w) * sizeof(Color32));
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace platform
