#include "platform/render/RenderBackend.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL_opengl.h>
#endif

#include <cctype>
#include <cstddef>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

#ifdef __EMSCRIPTEN__
// The frame's own bytes (RGBA, alpha 255) straight to the canvas (app/web/index.html). At file
// scope: the page imports it by its C name.
EM_JS(void, ticles_present, (const void* pixels, int width, int height), { ticlesPresent(pixels, width, height); });
#endif

namespace platform {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {
// A texture not drawn for this many frames is released; one still alive is uploaded again
// when next drawn. Texture ids are never reused, so a stale entry can never be mistaken.
constexpr long long kTextureKeepFrames = 300;

// GL_RENDERER of the current context, for an SDL renderer of the opengl family; empty otherwise.
std::string GlRenderer(const std::string& sdlDriver) {
#ifdef __EMSCRIPTEN__
    return {};
#else
    if (sdlDriver.rfind("opengl", 0) != 0) return {};
    // SDL made the renderer's context current when it created it.
    using GetString = const unsigned char*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(GL_RENDERER) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
#endif
}
}  // namespace

bool IsSoftwareGl(const std::string& glRenderer) {
    std::string s = glRenderer;
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

std::unique_ptr<RenderBackend> RenderBackend::OpenWindow(const RendererSettings& s, std::string& error) {
    std::unique_ptr<RenderBackend> b(new RenderBackend());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video did not start: ") + SDL_GetError();
        return nullptr;
    }
    b->videoStarted_ = true;
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas to its window (app/web/index.html) and the game follows through
    // Resize; SDL's own resizing would also restyle the canvas.
    const Uint32 resizable = 0;
#else
    const Uint32 resizable = SDL_WINDOW_RESIZABLE;
#endif
    b->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                  s.height, resizable | SDL_WINDOW_SHOWN);
    if (!b->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(b->window_, 320, 180);
#ifdef __EMSCRIPTEN__
    // The page draws with the game's own rasteriser (the same pixels as the desktop's software
    // frames, no WebGL needed) and hands each frame to the canvas itself in one copy (Finish):
    // no SDL renderer, whose texture, window surface and alpha pass cost three more.
    b->raster_ = std::make_unique<SoftwareRaster>();
    b->name_ = b->description_ = "software";
    return b;
#endif
    const RenderMode mode = s.mode;
    if (mode != RenderMode::Software) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (s.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, flags);
    }
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(b->renderer_, &info);
    b->name_ = info.name;
    b->description_ = "gpu (" + b->name_ + ")";
    b->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (info.flags & SDL_RENDERER_SOFTWARE) {
        b->raster_ = std::make_unique<SoftwareRaster>();
        b->name_ = b->description_ = "software";
    } else if (mode == RenderMode::Auto) {
        // SDL's GL path on a CPU costs several times our rasteriser's frame: draw ours and let
        // the GL renderer only show it (one streaming texture, with its vsync).
        std::string gl = GlRenderer(b->name_);
        if (IsSoftwareGl(gl)) {
            b->raster_ = std::make_unique<SoftwareRaster>();
            b->name_ = "software";
            b->description_ = "software (OpenGL is " + gl.substr(0, gl.find(' ')) + ")";
            Log::Debug("OpenGL renderer " + gl + " is software: our rasteriser draws the frames");
        }
    }
    SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
    return b;
}

std::unique_ptr<RenderBackend> RenderBackend::OpenOffscreen(int width, int height, std::string& error) {
    std::unique_ptr<RenderBackend> b(new RenderBackend());
    b->raster_ = std::make_unique<SoftwareRaster>();
    b->raster_->Resize(width, height);
    b->name_ = b->description_ = "software";
    return b;
}

bool RenderBackend::Resize(int width, int height, std::string& error) {
    if (window_) {
        SDL_SetWindowSize(window_, width, height);
        return true;
    }
    if (width <= 0 || height <= 0) {
        error = "an offscreen surface needs a positive size, not " + std::to_string(width) + "x" +
                std::to_string(height);
        return false;
    }
    raster_->Resize(width, height);
    return true;
}

RenderBackend::~RenderBackend() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
    if (present_) SDL_DestroyTexture(present_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderBackend::OutputSize(int& width, int& height) const {
    if (window_ && !renderer_) {  // the page's canvas
        SDL_GetWindowSize(window_, &width, &height);
        if (width <= 0 || height <= 0) width = height = 1;
        return;
    }
    if (!renderer_) {
        width = raster_->width();
        height = raster_->height();
        return;
    }
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
        width = height = 1;
}

void RenderBackend::ToggleFullscreen() {
    SetFullscreen(!fullscreen());
}

void RenderBackend::SetFullscreen(bool on) {
    if (!window_) return;
#ifdef __EMSCRIPTEN__
    // The whole page goes fullscreen and scales the canvas (app/web/index.html): SDL's own
    // fullscreen would resize the canvas under the game.
    if (on == fullscreen()) return;
    EM_ASM({
        if (document.fullscreenElement)
            document.exitFullscreen();
        else
            document.documentElement.requestFullscreen().catch(function(){});
    });
    return;
#endif
    if (on == fullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("fullscreen toggle failed: ") + SDL_GetError());
}

bool RenderBackend::fullscreen() const {
#ifdef __EMSCRIPTEN__
    // The page's own fullscreen (SetFullscreen), which SDL's window flags never see.
    return window_ && EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0;
#endif
    return window_ &&
           (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

SDL_Texture* RenderBackend::Upload(const Texture& texture, bool& opaque) {
    Uploaded& u = textures_[texture.id()];
    u.lastUsed = frame_;
    if (u.texture && u.version == texture.version()) {
        opaque = u.opaque;
        return u.texture;
    }
    int w = texture.width(), h = texture.height();
    if (!u.texture) {
        u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!u.texture) {
            Log::Error(std::string("cannot upload a texture: ") + SDL_GetError());
            textures_.erase(texture.id());
            return nullptr;
        }
    }
    // ARGB8888 on both sides lets the software renderer use its fastest blitters.
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    bool allOpaque = true;
    const auto& px = texture.pixels();
    for (size_t i = 0; i < argb.size(); ++i) {
        Color32 c = px[i];
        allOpaque = allOpaque && c.a == 255;
        argb[i] = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    SDL_UpdateTexture(u.texture, nullptr, argb.data(), w * 4);
    SDL_SetTextureScaleMode(
        u.texture, texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    u.version = texture.version();
    u.opaque = allOpaque;
    opaque = allOpaque;
    return u.texture;
}

void RenderBackend::Draw(const DrawList& list, Color background) {
    ++frame_;
    Color32 bg = Color32::From(background);
    if (raster_) {
        int w = 0, h = 0;
        OutputSize(w, h);
        if (w != raster_->width() || h != raster_->height()) raster_->Resize(w, h);
        raster_->Draw(list, bg);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    for (const DrawBatch& b : list.batches()) {
        if (b.indexCount == 0) continue;
        const auto* v = reinterpret_cast<const SDL_Vertex*>(verts.data() + b.firstVertex);
        SDL_BlendMode mode = b.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        SDL_Texture* tex = nullptr;
        if (b.texture) {
            bool opaque = false;
            tex = Upload(*b.texture, opaque);
            if (!tex) continue;
            if (opaque && b.blend == BlendMode::Alpha) {
                bool solid = true;
                for (uint32_t i = 0; i < b.vertexCount && solid; ++i)
                    solid = verts[b.firstVertex + i].color.a == 255;
                // Nothing shows through: copying is much cheaper than blending.
                if (solid) mode = SDL_BLENDMODE_NONE;
            }
            SDL_SetTextureBlendMode(tex, mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        if (SDL_RenderGeometry(renderer_, tex, v, static_cast<int>(b.vertexCount), idx.data() + b.firstIndex,
                               static_cast<int>(b.indexCount)) != 0) {
            static bool reported = false;
            if (!reported) Log::Error(std::string("a draw batch failed: ") + SDL_GetError());
            reported = true;
        }
    }
    if (frame_ % 60 == 0) SweepTextures();
}

void RenderBackend::SweepTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kTextureKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderBackend::Finish() {
    if (!window_) return;
#ifdef __EMSCRIPTEN__
    const Image& frame = raster_->frame();
    ticles_present(frame.pixels.data(), frame.width, frame.height);
    return;
#endif
    if (raster_) {
        const Image& f = raster_->frame();
        if (!present_ || presentW_ != f.width || presentH_ != f.height) {
            if (present_) SDL_DestroyTexture(present_);
            present_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                         f.width, f.height);
            presentW_ = f.width;
            presentH_ = f.height;
        }
        if (present_) {
            SDL_UpdateTexture(present_, nullptr, f.pixels.data(), f.width * 4);
            SDL_SetTextureBlendMode(present_, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, present_, nullptr, nullptr);
        }
    }
    SDL_RenderPresent(renderer_);
}

Image RenderBackend::Read() const {
    if (raster_) return raster_->frame();
    Image img;
    OutputSize(img.width, img.height);
    img.pixels.resize(static_cast<size_t>(img.width) * img.height);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4) !=
        0) {
        Log::Error(std::string("cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    // A frame is opaque; the target's own alpha channel is bookkeeping of the blends.
    for (Color32& c : img.pixels) c.a = 255;
    return img;
}

}  // namespace platform
