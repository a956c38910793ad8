#pragma once
// Inside of the Renderer: an SDL window (its GPU renderer draws the DrawList, with an upload
// cache of textures) or our software rasteriser (offscreen, or a window without a GPU
// renderer, shown through one streaming texture). Only Renderer.cpp uses it.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/DrawList.h"
#include "platform/render/Image.h"
#include "platform/render/SoftwareRaster.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

struct RendererSettings;

class RenderBackend {
public:
    // Null (and `error` set) when the window or its renderer cannot be created.
    static std::unique_ptr<RenderBackend> OpenWindow(const RendererSettings& settings, std::string& error);
    static std::unique_ptr<RenderBackend> OpenOffscreen(int width, int height, std::string& error);
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;
    ~RenderBackend();

    // Clears to `background` and draws the batches in order.
    void Draw(const DrawList& list, Color background);
    // Window: shows the frame. Offscreen: nothing left to do.
    void Finish();
    Image Read() const;
    // The software frame itself, without a copy (null when a GPU renderer draws).
    const Image* Frame() const { return raster_ ? &raster_->frame() : nullptr; }
    // How many threads our rasteriser draws on (0: one per core); nothing for a GPU renderer.
    void SetRasterLanes(int lanes) {
        if (raster_) raster_->SetLanes(lanes);
    }

    bool window() const { return window_ != nullptr; }
    bool vsync() const { return vsync_; }
    const std::string& name() const { return name_; }
    const std::string& description() const { return description_; }
    void OutputSize(int& width, int& height) const;
    void ToggleFullscreen();
    // Fullscreen at the desktop's size, or back to the window; nothing without a window.
    void SetFullscreen(bool on);
    bool fullscreen() const;
    bool Resize(int width, int height, std::string& error);

private:
    RenderBackend() = default;
    SDL_Texture* Upload(const Texture& texture, bool& opaque);
    void SweepTextures();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // window only
    // Drawing without a GPU: offscreen, or a window whose SDL renderer is software (the frame
    // then reaches the window through one streaming texture).
    std::unique_ptr<SoftwareRaster> raster_;
    SDL_Texture* present_ = nullptr;
    int presentW_ = 0, presentH_ = 0;
    bool videoStarted_ = false;
    bool vsync_ = false;
    std::string name_;
    std::string description_;
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        bool opaque = false;
        long long lastUsed = 0;
    };
    std::unordered_map<uint64_t, Uploaded> textures_;  // by Texture::id()
    long long frame_ = 0;
};

}  // namespace platform
