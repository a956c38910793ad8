/*
 * Streams stereo float audio into a WAV file through libsndfile. A recorder exists only once its
 * file is open; Write then appends frames until the first failure, whose text is kept and blocks
 * later writes. Close turns that text into its result and a log line.
 */
#include "platform/audio/WavRecorder.h"

#include <sndfile.h>

#include "platform/core/Log.h"

namespace platform {

std::unique_ptr<WavRecorder> WavRecorder::Open(const std::filesystem::path& path, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        // There is no handle to ask after a failed open, so the library's global error is read.
        Log::Error("cannot write the audio record " + path.string() + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    std::unique_ptr<WavRecorder> r(new WavRecorder);
    r->file_ = f;
    r->rate_ = rate;
    r->path_ = path.string();
    return r;
}

WavRecorder::~WavRecorder() {
    if (file_) sf_close(file_);
}

bool WavRecorder::Close() {
    if (file_) {
        int rc = sf_close(file_);
        file_ = nullptr;
        // The handle is gone by now, so the message comes from the returned code, and an earlier
        // write error takes precedence.
        if (rc != 0 && error_.empty()) error_ = sf_error_number(rc);
    }
    if (error_.empty()) return true;
    Log::Error("cannot write the audio record " + path_ + ": " + error_);
    return false;
}

void WavRecorder::Write(const float* interleaved, int frames) {
    if (!file_ || !error_.empty()) return;
    if (sf_writef_float(file_, interleaved, frames) != frames) {
        error_ = sf_strerror(file_);
        return;
    }
    sinceHeader_ += frames;
    // At a rate of 48000 and 512 frames per call, the 94th call reaches 48128 and refreshes the
    // header.
    if (sinceHeader_ >= rate_) {
        sf_command(file_, SFC_UPDATE_HEADER_NOW, nullptr, 0);
        if (sf_error(file_) != SF_ERR_NO_ERROR) error_ = sf_strerror(file_);
        sinceHeader_ = 0;
    }
}

}  // namespace platform
