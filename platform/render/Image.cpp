#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Log.h"

namespace platform {

bool Image::SavePng(const std::string& file) const {
    if (width <= 0 || height <= 0) {
        Log::Error("cannot write " + file + ": no frame has been rendered");
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("cannot write " + file + ": " + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("cannot write the screenshot " + file + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace platform
