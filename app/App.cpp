#include "app/App.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

#include "app/ReplaySession.h"
#include "bot/AutoplayBot.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavRecorder.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/TickPacer.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/FrameSink.h"
#include "platform/render/Renderer.h"
#include "video/VideoExport.h"
#ifdef __EMSCRIPTEN__
#include "app/WebMain.h"
#endif
#include "scene/GameScene.h"
#include "scene/Showcase.h"
#include "scene/art/ArtCache.h"

namespace app {

namespace {
// SIGINT or SIGTERM during a recording: the frame loop stops and the record is finished.
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void OnStopSignal(int sig) {
    stopSignal = sig;
}

constexpr long long kDemoFrames = 60 * 60;  // ticks: one minute of play
constexpr long long kDefaultHeadlessFrames = 600;
constexpr int kTicksPerSecond = 60;

bool WriteState(const platform::Host& host, const std::string& file) {
    std::ofstream out(file);
    // Names from outside (song files) may hold bytes that are not UTF-8: dumped as U+FFFD.
    std::string text = host.DumpState().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    out << text;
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

    ReplaySession replays(o);
    if (!replays.Load()) return 2;
    // A replay's video is drawn offscreen, with or without a display.
    if (replays.playing() && !o.video.empty()) return replays.WriteVideo(o.video);

    bool headless = o.headless;
    std::string why;
    if (!headless && !platform::Renderer::DisplayAvailable(&why)) {
        platform::Log::Warning(why + ": running headless");
        headless = true;
    }

    platform::HostConfig cfg;
    cfg.tickRate = kTicksPerSecond;
    cfg.seed = o.seed;
    if (MayWritePlayerData(o))
        cfg.prefsFile = o.prefs.empty() ? platform::Prefs::DefaultPath() : std::filesystem::path(o.prefs);
    replays.ConfigureHost(cfg);
    platform::Host host(cfg);
    replays.HostReady(host);
    if (!o.trace.empty() && !host.trace().Open(o.trace)) return 1;

    auto& input = host.AddService<platform::ScriptedInput>();
    for (long long f : o.touchAt) input.PressAt(f);
    for (auto& [id, f] : o.clicks) input.ClickAt(f, id);
    for (const Options::KeyEvent& k : o.keys) {
        if (k.focusLost) {
            input.FocusLostAt(k.frame);
        } else if (k.pad >= 0) {
            input.PadAt(k.frame, static_cast<platform::PadButton>(k.pad));
        } else {
            input.KeyAt(k.frame, k.key);
        }
    }

    scene::Setup setup;
    setup.headless = headless;
    setup.autoplay = o.autoplay || o.demo;
    setup.musicDir = o.music;
    setup.screenshot = o.screenshot;
    setup.screenshotAt = o.screenshotAt;
    setup.width = o.width;
    setup.height = o.height;
    setup.renderer = o.renderer == "gpu"        ? platform::RenderMode::Gpu
                     : o.renderer == "software" ? platform::RenderMode::Software
                                                : platform::RenderMode::Auto;
    setup.ads.sim = o.ads == "sim";
    setup.ads.network.loadFailRate = o.adsFaults.load;
    setup.ads.network.showFailRate = o.adsFaults.show;
    setup.ads.network.noFillRate = o.adsFaults.nofill;
    setup.ads.network.seed = o.adsFaults.seed.value_or(o.seed);
    replays.ConfigureSetup(setup);
    scene::Install(host, setup);
    bot::AutoplayBot bot(o.autoplayMode == "novice" ? bot::BotSettings::Novice(o.seed) : bot::BotSettings{});
    if (setup.autoplay) bot.Attach(input);
    host.scene().LoadScene(o.scene == "showcase" ? scene::kShowcaseSceneIndex : scene::kGameSceneIndex);
    if (!replays.CheckSong(host)) return 2;
    replays.Started(host);

    // --audio-out and --play-song: hear (or record) a song through the engine.
    auto* audio = host.GetService<platform::AudioEngine>();
    std::unique_ptr<platform::WavRecorder> record;
    if (!o.audioOut.empty() && audio) {
        if (audio->mode() != platform::AudioEngine::Mode::Pull) {
            platform::Log::Warning("--audio-out records only in pull mode (with --headless); not recording");
        } else if (!(record = platform::WavRecorder::Open(o.audioOut, audio->sampleRate()))) {
            return 1;
        } else {
            stopSignal = 0;
            std::signal(SIGINT, OnStopSignal);
            std::signal(SIGTERM, OnStopSignal);
        }
    }
    platform::AudioSource* song = nullptr;
    if (!o.playSong.empty()) {
        auto clip = platform::AudioClip::Load(o.playSong);
        if (!clip) return 1;
        auto& obj = host.scene().CreateObject("SongCheck");
        platform::DontDestroyOnLoad(obj);
        song = &obj.AddComponent<platform::AudioSource>();
        song->SetClip(clip);
        song->Play();
        std::printf("song %s: %.2f s, %d channels at %d Hz, %s, %s mode\n", clip->name().c_str(),
                    clip->length(), clip->channels(), clip->frequency(),
                    clip->streamed() ? "streamed" : "decoded",
                    audio && audio->mode() == platform::AudioEngine::Mode::Device ? "device" : "pull");
        host.SetStateSection("song", [song] {
            return nlohmann::json{
                {"name", song->clip()->name()}, {"time", song->time()}, {"playing", song->isPlaying()}};
        });
    }
    auto report = [&](long long frame) {
        std::printf("tick %lld: song at %.3f s, %s, %llu samples mixed\n", frame, song->time(),
                    song->isPlaying() ? "playing" : "stopped",
                    static_cast<unsigned long long>(audio ? audio->mixer().framesMixed() : 0));
    };

    auto* renderer = host.GetService<platform::Renderer>();
    bool window = renderer && renderer->hasWindow();
    long long frames = replays.Frames(o.frames, window);
    // Without a window there is no way to stop a run but its length.
    if (frames < 0 && !window) frames = o.demo ? kDemoFrames : kDefaultHeadlessFrames;
    long long shotAt = -1;
    if (!o.screenshot.empty()) {
        shotAt = o.screenshotAt >= 0 ? o.screenshotAt : (frames >= 0 ? frames - 1 : -1);
        // Ticks run 0 to frames - 1: a later tick would silently give no picture.
        if (frames >= 0 && shotAt >= frames) {
            platform::Log::Error("--screenshot-at " + std::to_string(shotAt) +
                                 " is never reached: --frames " + std::to_string(frames) +
                                 " runs ticks 0 to " + std::to_string(frames - 1));
            return 2;
        }
        scene::SetScreenshot(host, o.screenshot, shotAt);
    }
    std::unique_ptr<platform::RawFrameStream> frameStream;
    if (!o.framesOut.empty()) {
        if (window || !renderer) {
            platform::Log::Error("--frames-out draws offscreen only: add --headless");
            return 1;
        }
        if (!(frameStream = platform::RawFrameStream::Open(o.framesOut))) return 1;
        renderer->AddFrameSink(frameStream.get());
    }
    std::unique_ptr<video::VideoExport> video;
    if (!o.video.empty()) {
        if (!(video = video::VideoExport::Start(host, o.video, kTicksPerSecond, frames))) return 1;
        stopSignal = 0;
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
    }
    if (record || video)
        audio->SetSink([&record, &video](const float* s, int n) {
            if (record) record->Write(s, n);
            if (video) video->Audio(s, n);
        });
    // Display frames: the wall clock in a window (vsync paces it, or a sleep to --fps), else a
    // virtual display at --fps. Each display frame runs the ticks that are due, then draws once;
    // the screenshot's tick is drawn when it runs even if a later tick of its frame follows.
    std::unique_ptr<platform::Clock> display;
    if (window)
        display = std::make_unique<platform::WallClock>();
    else  // every tick is a frame of a video or a frame stream
        display = std::make_unique<platform::VirtualClock>(video || frameStream ? kTicksPerSecond : o.fps);
    platform::TickPacer pacer(kTicksPerSecond);
#ifdef __EMSCRIPTEN__
    // The browser calls back once per animation frame: the ticks that are due, then one picture
    // when one ran (WebMain.cpp).
    RunInBrowser(host, [&] {
        double now = display->Advance();
        if (replays.WindowTaken()) {
            replays.TakenFrame(host, now);  // it draws its own picture
            return 0;
        }
        int due = pacer.Due(now), ran = 0;
        for (; ran < due && !replays.WindowTaken(); ++ran) {
            host.RunTick();
            replays.AfterFrame(host);
        }
        return replays.WindowTaken() ? 0 : ran;
    });
#endif
    using Clock = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.fps));
    auto next = Clock::now();
    long long ran = 0;
    auto running = [&] { return (frames < 0 || ran < frames) && !host.quitRequested() && !stopSignal; };
    while (running()) {
        double shownAt = display->Advance();
        if (replays.WindowTaken()) {
            // A replay watched or exported in the game has the window; the game stands still.
            replays.TakenFrame(host, shownAt);
        } else {
            // A replay running ahead to its run takes one tick per pass, undrawn and unpaced.
            int due = pacer.Due(shownAt);
            if (replays.Hurrying(host)) due = 1;
            bool drawn = false;
            for (int t = 0; t < due && running() && !replays.WindowTaken(); ++t) {
                replays.BeforeFrame(host);
                host.RunTick();
                replays.AfterFrame(host);
                ++ran;
                drawn = false;
                if (video) video->Progress(ran);
                if (host.lastTick() == shotAt && t + 1 < due) {
                    host.Draw();
                    drawn = true;
                }
                if (song && ran % kTicksPerSecond == 0) report(ran);
            }
            if (!drawn && !replays.WindowTaken()) host.Draw();
        }
        if (!window || renderer->vsync() || replays.Hurrying(host)) continue;
        next += period;
        auto now = Clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;  // fell behind: the pacer catches up on ticks, the display does not rush
    }
    if (song && frames > 0 && frames % kTicksPerSecond != 0) report(frames);
    int rc = replays.Finish(host) ? 0 : 1;
    // What this run drew is there for the next launch.
    scene::art::ArtCache::Save();
    if (frameStream) {
        renderer->RemoveFrameSink(frameStream.get());
        if (!frameStream->Close()) rc = 1;
    }
    if (record || video) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        audio->SetSink(nullptr);
        if (record && !record->Close()) rc = 1;  // the header now states the full length
        record.reset();
        // An interrupted video is finished too: it holds the frames run so far.
        if (video && !video->Finish(ran)) rc = 1;
        video.reset();
        if (stopSignal) return 128 + stopSignal;
    }
    // Every output asked for and not written is a failure: one line, exit code 1.
    if (!o.dumpState.empty() && !WriteState(host, o.dumpState)) rc = 1;
    if (!o.trace.empty() && !host.trace().Close()) rc = 1;
    if (!o.screenshot.empty() && shotAt >= 0 && !(renderer && renderer->screenshotWritten())) {
        // A failed write was reported where it failed; a tick never run was not.
        if (shotAt >= ran)
            platform::Log::Error("no screenshot written to " + o.screenshot +
                                 ": the run stopped before tick " + std::to_string(shotAt));
        rc = 1;
    }
    // Frames on standard output keep it to themselves.
    if (o.demo) std::fprintf(o.framesOut == "-" ? stderr : stdout, "%s\n", scene::Summary(host).c_str());
    return rc;
}

}  // namespace app
