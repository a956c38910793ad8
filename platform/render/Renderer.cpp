/*
 * Runs a frame from scene to output, with the backend, draw list and text cache held in Impl.
 * Render decides whether the frame must be drawn; DrawScene then collects and sorts the scene's
 * drawables, lets them fill the draw list and hands it to the backend. Screenshots and frame sinks
 * read the result before Finish presents it. If no window opens, drawing falls back to an
 * offscreen surface; with no backend at all, drawing calls do nothing and the size stays as
 * configured.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/FrameSink.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SortingLayers.h"

namespace platform {

namespace {
// Drawn when the scene has no main camera: the world is not visible, so show nothing.
constexpr Color kNoCameraColor = Color::black();

// The sort keys of one drawable, copied out so that the layer name is looked up once per drawable
// and not in each comparison. The pointer is meant for the DrawScene call that collected it; the
// next one rebuilds the list.
struct SortEntry {
    int layer;
    int order;
    uint64_t creation;
    const Drawable* drawable;
};
}  // namespace

struct Renderer::Impl {
    RendererSettings settings;
    std::unique_ptr<RenderBackend> backend;
    TextCache text;
    DrawList list;
    std::vector<SortEntry> sorted;
    RenderStats stats;
    int width = 0, height = 0;

    std::string screenshotFile;
    // A negative frame asks for the picture at the end of the run: Render takes it once quitting
    // is requested, or the destructor does when offscreen.
    long long screenshotFrame = -1;
    bool screenshotPending = false;
    bool screenshotWritten = false;
    std::vector<FrameSink*> sinks;

    // settings must stay declared before text: members initialise in declaration order, and text
    // reads the path from the already moved-in settings.
    explicit Impl(RendererSettings s) : settings(std::move(s)), text(settings.fontPath) {}
    void WriteScreenshot() {
        // Cleared before saving, so a failed save is not tried again; screenshotWritten then stays
        // false.
        screenshotPending = false;
        Image img = backend->Read();
        if (img.SavePng(screenshotFile)) {
            screenshotWritten = true;
            Log::Info("screenshot written to " + screenshotFile);
        }
    }
};

Renderer::Renderer(RendererSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {
    std::string error;
    if (impl_->settings.window) {
        impl_->backend = RenderBackend::OpenWindow(impl_->settings, error);
        if (!impl_->backend) Log::Warning(error + "; drawing offscreen instead");
    }
    if (!impl_->backend)
        impl_->backend = RenderBackend::OpenOffscreen(impl_->settings.width, impl_->settings.height, error);
    if (!impl_->backend) {
        // Without even a surface nothing can be drawn; the game still runs.
        Log::Error(error);
        impl_->width = impl_->settings.width;
        impl_->height = impl_->settings.height;
        return;
    }
    impl_->backend->OutputSize(impl_->width, impl_->height);
    Log::Debug(std::string(hasWindow() ? "window " : "offscreen ") + std::to_string(impl_->width) + "x" +
              std::to_string(impl_->height) + ", " + impl_->backend->description() + (vsync() ? ", vsync" : ""));
}

Renderer::~Renderer() {
    // Last chance for an end-of-run screenshot that Render did not take. It saves what the
    // offscreen backend last drew, and needs impl_ still alive.
    if (impl_->backend && impl_->screenshotPending && impl_->screenshotFrame < 0 && !impl_->backend->window())
        impl_->WriteScreenshot();
}

bool Renderer::DisplayAvailable(std::string* why) {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::string_view d = driver ? driver : "";
    if (d == "dummy" || d == "offscreen")
        return fail("SDL_VIDEODRIVER=" + std::string(d) + " has no display");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An explicitly chosen driver skips this test, since it may need neither variable.
    if (d.empty() && (!x11 || !*x11) && (!wayland || !*wayland))
        return fail("no display (DISPLAY is not set)");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("SDL video did not start: ") + SDL_GetError());
    // SDL counts subsystem starts, so this undoes only the start above and leaves video running if
    // it was already in use.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

bool Renderer::hasWindow() const {
    return impl_->backend && impl_->backend->window();
}
bool Renderer::vsync() const {
    return impl_->backend && impl_->backend->vsync();
}
int Renderer::width() const {
    return impl_->width;
}
int Renderer::height() const {
    return impl_->height;
}
std::string Renderer::backendName() const {
    return impl_->backend ? impl_->backend->name() : "none";
}
std::string Renderer::description() const {
    return impl_->backend ? impl_->backend->description() : "none";
}
const RenderStats& Renderer::stats() const {
    return impl_->stats;
}
void Renderer::SetRasterLanes(int lanes) {
    if (impl_->backend) impl_->backend->SetRasterLanes(lanes);
}
const DrawList& Renderer::drawList() const {
    return impl_->list;
}
TextCache& Renderer::text() {
    return impl_->text;
}
bool Renderer::screenshotWritten() const {
    return impl_->screenshotWritten;
}

void Renderer::ToggleFullscreen() {
    if (impl_->backend) impl_->backend->ToggleFullscreen();
}

void Renderer::SetFullscreen(bool on) {
    if (impl_->backend) impl_->backend->SetFullscreen(on);
}

bool Renderer::fullscreen() const {
    return impl_->backend && impl_->backend->fullscreen();
}

void Renderer::Resize(int width, int height) {
    if (!impl_->backend) return;
    std::string error;
    if (!impl_->backend->Resize(width, height, error)) {
        Log::Error(error);
        return;
    }
    // The size is read back because a window need not end up with the size that was asked for.
    impl_->backend->OutputSize(impl_->width, impl_->height);
}

// There is one request slot: a new call replaces a pending one and resets screenshotWritten.
void Renderer::RequestScreenshot(std::string file, long long frame) {
    impl_->screenshotFile = std::move(file);
    impl_->screenshotFrame = frame;
    impl_->screenshotPending = true;
    impl_->screenshotWritten = false;
}

Image Renderer::ReadPixels() const {
    return impl_->backend ? impl_->backend->Read() : Image{};
}

void Renderer::AddFrameSink(FrameSink* sink) {
    // Null and repeated sinks are ignored, so a sink gets a frame once. The list does not own
    // them: a sink must be removed before it is destroyed.
    if (sink && std::find(impl_->sinks.begin(), impl_->sinks.end(), sink) == impl_->sinks.end())
        impl_->sinks.push_back(sink);
}

void Renderer::RemoveFrameSink(FrameSink* sink) {
    impl_->sinks.erase(std::remove(impl_->sinks.begin(), impl_->sinks.end(), sink), impl_->sinks.end());
}

void Renderer::Render(Host& host) {
    if (!impl_->backend) return;
    bool shot = false;
    if (impl_->screenshotPending) {
        long long f = impl_->screenshotFrame;
        // A frame number must equal the last tick exactly: a request for 120 is taken by a Render
        // call that finds lastTick at 120.
        shot = (f >= 0 && host.lastTick() == f) || (f < 0 && host.quitRequested());
    }
    const bool sinks = !hasWindow() && !impl_->sinks.empty();
    // A due screenshot overrides every reason to skip. Otherwise skipDrawing_ wins, and an
    // offscreen renderer draws only for sinks or drawEveryFrame.
    if (!shot && (skipDrawing_ || (!sinks && !impl_->settings.drawEveryFrame && !hasWindow()))) return;
    DrawScene(host.scene());
    // Must come before Finish: SDL does not guarantee the back buffer's contents after presenting.
    if (shot) impl_->WriteScreenshot();
    if (sinks) {
        if (const Image* frame = impl_->backend->Frame())
            for (FrameSink* sink : impl_->sinks) sink->Frame(*frame, host.time().frameCount);
    }
    impl_->backend->Finish();
}

void Renderer::DrawScene(Scene& scene) {
    Impl& m = *impl_;
    if (!m.backend) return;
    // Read again for each drawn frame, so a window resized by the user gets a matching view.
    m.backend->OutputSize(m.width, m.height);
    m.list.Clear();
    m.sorted.clear();
    Camera* cam = Camera::FindMain(scene);
    if (cam) {
        for (const Drawable* d : Drawable::Live())
            if (&d->gameObject().scene() == &scene)
                m.sorted.push_back(
                    {SortingLayers::IndexOf(d->sortingLayerName), d->sortingOrder, d->creationIndex(), d});
        // std::sort is not stable, so the creation index settles ties and keeps the order the same
        // from frame to frame. Later entries draw over earlier ones: order 5 covers order 2 within
        // a layer, but a higher layer covers both.
        std::sort(m.sorted.begin(), m.sorted.end(), [](const SortEntry& a, const SortEntry& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            return a.creation < b.creation;
        });
        RenderView view = cam->View(m.width, m.height);
        // The shake shifts the visible bounds along with the camera, so culling against them
        // matches the shifted picture.
        view.cameraPosition += cam->shake;
        view.worldMin += cam->shake;
        view.worldMax += cam->shake;
        // Drawables get a null text cache when it is not usable and must cope with that.
        DrawContext ctx{m.list, view, m.text.ok() ? &m.text : nullptr};
        for (const SortEntry& e : m.sorted) e.drawable->Draw(ctx);
    }
    // Runs without a camera too: the list is then empty and the frame is just the plain
    // background, not the previous picture.
    m.backend->Draw(m.list, cam ? cam->backgroundColor : kNoCameraColor);
    m.text.EndFrame();
    m.stats.drawables = m.sorted.size();
    m.stats.quads = m.list.quadCount();
    m.stats.batches = m.list.batches().size();
}

}  // namespace platform
