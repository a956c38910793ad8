#pragma once
// --video FILE: a headless run's every frame and its mix, encoded as the run goes, with a
// progress bar on the terminal (only when stderr is one).

#include <chrono>
#include <memory>
#include <string>

#include "video/VideoEncoder.h"

namespace platform {
class Host;
}

namespace video {

class VideoExport {
public:
    // Hooks an encoder to the host's offscreen renderer; null (one line in the log) when the
    // run draws to a window or the file cannot be written. `frames`: the run's length for the
    // progress bar (negative: unknown).
    static std::unique_ptr<VideoExport> Start(platform::Host& host, const std::string& file, int fps,
                                              long long frames);
    ~VideoExport();

    // The mixer's output of this frame (the run's audio sink passes it on).
    void Audio(const float* interleaved, int frames) { encoder_->Audio(interleaved, frames); }
    // After each frame: redraws the progress bar now and then.
    void Progress(long long framesRun);
    // Detaches from the renderer and finishes the file; false when it could not be written.
    bool Finish(long long framesRun);

private:
    VideoExport(platform::Host& host, std::unique_ptr<VideoEncoder> encoder, int fps, long long frames);
    void Draw(long long framesRun, bool last);

    platform::Host& host_;
    std::unique_ptr<VideoEncoder> encoder_;
    int fps_;
    long long frames_;
    bool tty_;
    bool attached_ = true;
    std::chrono::steady_clock::time_point start_, lastDraw_;
};

}  // namespace video
