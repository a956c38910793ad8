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
        Log::Error("cannot write the audio record " + path.string() + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    std::unique_ptr<WavRecorder> r(new WavRecorder);
    r->file_ = f;
    r->rate_ = rate;
    return r;
}

WavRecorder::~WavRecorder() {
    if (file_) sf_close(file_);
}

void WavRecorder::Write(const float* interleaved, int frames) {
    sf_writef_float(file_, interleaved, frames);
    sinceHeader_ += frames;
    if (sinceHeader_ >= rate_) {
        sf_command(file_, SFC_UPDATE_HEADER_NOW, nullptr, 0);
        sinceHeader_ = 0;
    }
}

}  // namespace platform
