#include "app/App.h"

#include "app/AutoplayBot.h"

#include <cstdio>
#include <fstream>

#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "scene/GameScene.h"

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

    platform::HostConfig cfg;
    cfg.fps = o.fps;
    cfg.seed = o.seed;
    cfg.virtualClock = o.headless;
    if (!o.prefsInMemory) cfg.prefsFile = o.prefs.empty() ? platform::Prefs::DefaultPath() : std::filesystem::path(o.prefs);
    platform::Host host(cfg);
    if (!o.trace.empty() && !host.trace().Open(o.trace)) return 1;

    auto& input = host.AddService<platform::ScriptedInput>();
    for (long long f : o.touchAt) input.PressAt(f);
    for (auto& [id, f] : o.clicks) input.ClickAt(f, id);

    scene::Setup setup;
    setup.headless = o.headless;
    setup.autoplay = o.autoplay || o.demo;
    setup.musicDir = o.music;
    setup.screenshot = o.screenshot;
    setup.screenshotAt = o.screenshotAt;
    scene::Install(host, setup);
    AutoplayBot bot;
    if (setup.autoplay) bot.Attach(input);
    host.scene().LoadScene(scene::kGameSceneIndex);

    long long frames = o.frames;
    if (frames < 0 && o.headless) frames = o.demo ? kDemoFrames : kDefaultHeadlessFrames;
    if (!o.screenshot.empty()) scene::SetScreenshot(host, o.screenshot, o.screenshotAt < 0 ? frames - 1 : o.screenshotAt);
    for (long long i = 0; (frames < 0 || i < frames) && !host.quitRequested(); ++i) host.RunFrame();

    int rc = 0;
    if (!o.dumpState.empty() && !WriteState(host, o.dumpState)) rc = 1;
    if (o.demo) std::printf("%s\n", scene::Summary(host).c_str());
    return rc;
}

}  // namespace app
