#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Renderer.h"
#include "scene/GameScene.h"
#include "scene/Showcase.h"

namespace app {

namespace {
constexpr long long kDemoFrames = 60 * 60;        // one minute of play
constexpr long long kDefaultHeadlessFrames = 600;

bool WriteState(const platform::Host& host, const std::string& file) {
    std::ofstream out(file);
    out << host.DumpState().dump(2) << "\n";
    out.close();
    if (!out) {
        platform::Log::Error("cannot write the state dump " + file);
        return false;
    }
    return true;
}
}  // namespace

int Run(const Options& o) {
    if (o.quiet) platform::Log::SetPrintLevel(platform::LogLevel::Warning);

    bool headless = o.headless;
    std::string why;
    if (!headless && !platform::Renderer::DisplayAvailable(&why)) {
        platform::Log::Warning(why + ": running headless");
        headless = true;
    }

    platform::HostConfig cfg;
    cfg.fps = o.fps;
    cfg.seed = o.seed;
    cfg.virtualClock = headless;
    if (!o.prefsInMemory) cfg.prefsFile = o.prefs.empty() ? platform::Prefs::DefaultPath() : std::filesystem::path(o.prefs);
    platform::Host host(cfg);
    if (!o.trace.empty() && !host.trace().Open(o.trace)) return 1;

    auto& input = host.AddService<platform::ScriptedInput>();
    for (long long f : o.touchAt) input.PressAt(f);
    for (auto& [id, f] : o.clicks) input.ClickAt(f, id);

    scene::Setup setup;
    setup.headless = headless;
    setup.autoplay = o.autoplay || o.demo;
    setup.musicDir = o.music;
    setup.screenshot = o.screenshot;
    setup.screenshotAt = o.screenshotAt;
    scene::Install(host, setup);
    host.scene().LoadScene(o.scene == "showcase" ? scene::kShowcaseSceneIndex : scene::kGameSceneIndex);

    auto* renderer = host.GetService<platform::Renderer>();
    bool window = renderer && renderer->hasWindow();
    long long frames = o.frames;
    // Without a window there is no way to stop a run but its length.
    if (frames < 0 && !window) frames = o.demo ? kDemoFrames : kDefaultHeadlessFrames;
    if (!o.screenshot.empty()) {
        long long at = o.screenshotAt >= 0 ? o.screenshotAt : (frames >= 0 ? frames - 1 : -1);
        scene::SetScreenshot(host, o.screenshot, at);
    }
    // Window runs keep real time: vsync paces the frames, or a sleep to the target rate.
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.fps));
    auto next = Clock::now();
    for (long long i = 0; (frames < 0 || i < frames) && !host.quitRequested(); ++i) {
        host.RunFrame();
        if (!window || renderer->vsync()) continue;
        next += period;
        auto now = Clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;  // fell behind: do not rush to catch up
    }

    int rc = 0;
    if (!o.dumpState.empty() && !WriteState(host, o.dumpState)) rc = 1;
    if (o.demo) std::printf("%s\n", scene::Summary(host).c_str());
    return rc;
}

}  // namespace app
