/*
 * Connects a headless run to a video encoder and reports how far it has got. Start checks the
 * host's services and opens the encoder, and the constructor registers it with the renderer, so
 * pictures go there directly while sound comes in through Audio. Finish detaches the encoder
 * before closing the file. The host and its renderer must outlive an attached export, because
 * detaching looks the renderer up again.
 */
#include "video/VideoExport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/audio/AudioEngine.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace video {

namespace {
// Must not exceed the length of the literal of # signs in Draw, or a full bar comes up short.
constexpr int kBarWidth = 30;
// Often enough to look alive, rarely enough to cost nothing.
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
}  // namespace

std::unique_ptr<VideoExport> VideoExport::Start(platform::Host& host, const std::string& file, int fps,
                                                long long frames) {
    auto* renderer = host.GetService<platform::Renderer>();
    auto* audio = host.GetService<platform::AudioEngine>();
    if (!renderer || renderer->hasWindow() || !audio || audio->mode() != platform::AudioEngine::Mode::Pull) {
        platform::Log::Error("cannot write the video " + file + ": it records headless runs only");
        return nullptr;
    }
    VideoSettings s;
    s.width = renderer->width();
    s.height = renderer->height();
    s.fps = fps;
    s.sampleRate = audio->sampleRate();
    auto encoder = VideoEncoder::Open(file, s);
    if (!encoder) return nullptr;
    return std::unique_ptr<VideoExport>(new VideoExport(host, std::move(encoder), fps, frames));
}

VideoExport::VideoExport(platform::Host& host, std::unique_ptr<VideoEncoder> encoder, int fps,
                         long long frames)
    : host_(host),
      encoder_(std::move(encoder)),
      fps_(fps),
      frames_(frames),
      tty_(isatty(STDERR_FILENO) == 1) {
    host_.GetService<platform::Renderer>()->AddFrameSink(encoder_.get());
    start_ = lastDraw_ = std::chrono::steady_clock::now();
}

VideoExport::~VideoExport() {
    // Runs before encoder_ is destroyed, so the renderer never keeps a pointer to a freed sink.
    if (attached_) host_.GetService<platform::Renderer>()->RemoveFrameSink(encoder_.get());
}

void VideoExport::Progress(long long framesRun) {
    if (!tty_) return;
    auto now = std::chrono::steady_clock::now();
    if (now - lastDraw_ < kRedrawEvery) return;
    lastDraw_ = now;
    Draw(framesRun, false);
}

void VideoExport::Draw(long long framesRun, bool last) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Seconds of video per second of wall clock: 600 frames at 60 fps in 4 s give 2.5.
    double speed = seconds > 0 ? framesRun / static_cast<double>(fps_) / seconds : 0;
    if (frames_ > 0) {
        double done = std::min(1.0, framesRun / static_cast<double>(frames_));
        // Truncates, so 450 of 600 frames fill 22 of 30 cells and leave 8 blanks.
        int filled = static_cast<int>(done * kBarWidth);
        std::fprintf(stderr, "\rvideo [%.*s%*s] %3d%%  %lld/%lld frames  %.1fx real time", filled,
                     "##############################", kBarWidth - filled, "", static_cast<int>(done * 100),
                     framesRun, frames_, speed);
    } else {
        std::fprintf(stderr, "\rvideo %lld frames  %.1fx real time", framesRun, speed);
    }
    if (last) std::fputc('\n', stderr);
    std::fflush(stderr);
}

bool VideoExport::Finish(long long framesRun) {
    host_.GetService<platform::Renderer>()->RemoveFrameSink(encoder_.get());
    attached_ = false;
    bool ok = encoder_->Finish();
    // Calls Draw directly, since Progress could skip this last redraw within its 100 ms limit.
    if (tty_) Draw(framesRun, true);
    if (ok) platform::Log::Info("video written to " + encoder_->file());
    return ok;
}

}  // namespace video
