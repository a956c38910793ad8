#pragma once
// The host service that draws the world each frame (frame phase Render): the main camera's
// view of every live drawable, sorted by sorting layer, order and creation. Two back ends:
// a resizable window (accelerated when possible) or an offscreen frame drawn by our
// software rasteriser, which needs no display and no SDL video at all. Either can write a
// frame to a PNG.

#include <memory>
#include <string>

#include "platform/core/Service.h"
#include "platform/render/Image.h"
#include "platform/render/TextCache.h"

namespace platform {

class DrawList;
class FrameSink;
class Host;
class Scene;

// Who draws a window's frames. Auto: the GPU through SDL, unless its OpenGL turns out to be a
// software implementation (llvmpipe, softpipe, SwiftShader: virtual machines, remote desktops),
// where our own rasteriser is several times faster than SDL's GL path on that CPU.
enum class RenderMode { Auto, Gpu, Software };

// Whether an OpenGL renderer string (GL_RENDERER) names a software implementation.
bool IsSoftwareGl(const std::string& glRenderer);

struct RendererSettings {
    bool window = false;  // false: offscreen software frame, no display needed
    int width = 1280;     // window size, or the surface's size
    int height = 720;
    std::string title = "Ticles";
    bool vsync = true;
    RenderMode mode = RenderMode::Auto;  // a window's; offscreen frames are always ours
    std::string fontPath = kDefaultFontPath;
    // Offscreen: false draws only the frames a screenshot asks for (headless runs are about the
    // game, and a software frame costs milliseconds). A window always draws.
    bool drawEveryFrame = true;
};

struct RenderStats {
    size_t drawables = 0;  // live drawables of the scene this frame
    size_t quads = 0;
    size_t batches = 0;
};

class Renderer final : public Service {
public:
    // A window that cannot be opened is reported once and the renderer draws offscreen.
    explicit Renderer(RendererSettings settings = {});
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer() override;

    // Whether a window can be opened here: a display is set and SDL's video starts on it.
    // `why` gets the reason when not.
    static bool DisplayAvailable(std::string* why = nullptr);

    void Render(Host& host) override;
    // Draws `scene` as its main camera sees it (what Render does; tests and benchmarks call it).
    void DrawScene(Scene& scene);

    bool hasWindow() const;
    bool vsync() const;
    // Output size in pixels (follows the window when it is resized).
    int width() const;
    int height() const;
    // The SDL render driver in use ("software", "opengl", ...).
    std::string backendName() const;
    // One short line on what draws the frames: "software", "gpu (opengl)", or "software
    // (OpenGL is llvmpipe)" when auto chose ours.
    std::string description() const;
    const RenderStats& stats() const;
    // What the last drawn frame drew (benchmarks replay it through other back ends).
    const DrawList& drawList() const;
    // How many threads the software frame is drawn on (0: one per core, the default).
    void SetRasterLanes(int lanes);
    TextCache& text();

    void ToggleFullscreen();
    // While set, frames are neither drawn nor presented (a replay running ahead to its run);
    // the window keeps its last picture. Screenshots are still drawn.
    void SetSkipDrawing(bool skip) { skipDrawing_ = skip; }
    // Fullscreen at the desktop's size, or back to the window; nothing without a window.
    void SetFullscreen(bool on);
    bool fullscreen() const;
    // Offscreen only: a new surface size (tests of other aspect ratios).
    void Resize(int width, int height);

    // Writes a PNG of frame `frame` (host frame count) once it is drawn. A negative frame
    // means the last one: the frame in which quit is requested, or the last drawn before
    // the renderer goes away.
    void RequestScreenshot(std::string file, long long frame);
    bool screenshotWritten() const;
    // The last drawn frame (offscreen), or the frame being drawn (window, before present).
    Image ReadPixels() const;
    // Offscreen: while any sink is added every frame is drawn and handed to each, in the order
    // added. Sinks are borrowed: remove one before it goes away.
    void AddFrameSink(FrameSink* sink);
    void RemoveFrameSink(FrameSink* sink);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool skipDrawing_ = false;
};

}  // namespace platform
