/*
 * Writes frames as raw pixels to a file or standard output. The first failure is logged and clears
 * ok_, after which Frame drops what comes and Close stays quiet about further errors.
 */
#include "platform/render/FrameSink.h"

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace platform {

std::unique_ptr<RawFrameStream> RawFrameStream::Open(const std::string& file) {
    if (file == "-")
        return std::unique_ptr<RawFrameStream>(new RawFrameStream(stdout, "standard output", false));
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        Log::Error("cannot write frames to " + file + ": " + std::strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<RawFrameStream>(new RawFrameStream(f, file, true));
}

RawFrameStream::~RawFrameStream() {
    Close();
}

void RawFrameStream::Frame(const Image& image, long long frame) {
    if (!ok_ || !file_) return;
    size_t n = image.pixels.size();
    if (std::fwrite(image.pixels.data(), sizeof(Color32), n, file_) != n) {
        // A reader that went away (a closed pipe) ends the stream, not the run.
        Log::Error("cannot write frame " + std::to_string(frame) + " to " + name_ + ": " +
                   std::strerror(errno));
        ok_ = false;
    }
}

// Can be called again: with file_ null it only returns the result, so the destructor may follow an
// explicit Close. Buffered bytes may fail only at the flush or the close, so both are checked.
// Standard output is flushed but left open.
bool RawFrameStream::Close() {
    if (!file_) return ok_;
    if (std::fflush(file_) != 0 && ok_) {
        Log::Error("cannot write frames to " + name_ + ": " + std::strerror(errno));
        ok_ = false;
    }
    if (owned_ && std::fclose(file_) != 0 && ok_) {
        Log::Error("cannot write frames to " + name_ + ": " + std::strerror(errno));
        ok_ = false;
    }
    file_ = nullptr;
    return ok_;
}

}  // namespace platform
