#pragma once
// A WebM file of a run: VP9 video (VP8 when this FFmpeg has no VP9 encoder) and Opus audio,
// through FFmpeg's libraries.
//
// One VP9 encoder cannot keep up with the game on the cores it uses, so the video is cut into
// short segments that each start with a key frame, and several encoders ("lanes") take the
// segments in turn on threads of their own; a writer thread encodes the audio and writes the
// segments' packets in order. The file is written beside its name as NAME.part and renamed
// when it is complete, so a failed or abandoned encode never leaves a file that looks whole.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/FrameSink.h"

namespace video {

struct VideoSettings {
    int width = 1280;
    int height = 720;
    int fps = 60;
    int sampleRate = 48000;  // interleaved stereo float, as the mixer pulls it
    int threads = 0;         // threads in all for the encoders; 0: every core, up to 3 a lane
    // VP9 encoders at once, each on its own segments. Each one holds about 100 MB at 720p, so
    // one (the default) keeps an export under 200 MB; more are faster on a machine with room.
    int lanes = 1;
};

class VideoEncoder final : public platform::FrameSink {
public:
    // Null, with one line in the log, when the file cannot be written or an encoder is missing.
    static std::unique_ptr<VideoEncoder> Open(const std::string& file, const VideoSettings& settings);
    ~VideoEncoder() override;  // without a successful Finish the .part file is removed

    // Converts the frame and queues it; waits while the encoders are far behind.
    void Frame(const platform::Image& image, long long frame) override;
    // Queues `frames` frames of interleaved stereo.
    void Audio(const float* interleaved, int frames);
    // Encodes what is queued, closes the file and gives it its name; false (one line in the log,
    // no file left) when anything failed.
    bool Finish();

    const std::string& file() const;

    struct Impl;

private:
    explicit VideoEncoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace video
