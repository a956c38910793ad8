#pragma once
// Receives every frame an offscreen renderer draws, in order: the raw frame stream that the
// flash counter reads, and the video export. A renderer with a sink draws every frame, not
// only the screenshot frames of a headless run.

#include <cstdio>
#include <memory>
#include <string>

#include "platform/render/Image.h"

namespace platform {

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // `image` holds the frame only for the length of the call; `frame` is the host frame count.
    virtual void Frame(const Image& image, long long frame) = 0;
};

// Raw RGBA bytes, one frame after another with no header (what `ffmpeg -f rawvideo -pix_fmt
// rgba` reads; the alpha byte is the rasteriser's bookkeeping, the frame itself is opaque). "-" writes to
// standard output, so a measuring tool can read the run through a pipe without a file the size of the run.
class RawFrameStream final : public FrameSink {
public:
    // Null, with one line in the log, when the file cannot be opened.
    static std::unique_ptr<RawFrameStream> Open(const std::string& file);
    ~RawFrameStream() override;
    void Frame(const Image& image, long long frame) override;
    // False once a write failed (reported once); the later frames are dropped.
    bool ok() const { return ok_; }
    // Flushes and closes; false when any write failed.
    bool Close();

private:
    RawFrameStream(std::FILE* f, std::string name, bool owned)
        : file_(f), name_(std::move(name)), owned_(owned) {}
    std::FILE* file_;
    std::string name_;
    bool owned_;
    bool ok_ = true;
};

}  // namespace platform
