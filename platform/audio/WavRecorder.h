#pragma once
// Writes interleaved stereo floats to a WAV file: a record of what a headless run played. The
// header is brought up to date about once a second of audio, so a recording cut short by a
// crash or a kill still opens with all but the last second.

#include <filesystem>
#include <memory>

struct sf_private_tag;

namespace platform {

class WavRecorder {
  public:
    // Null plus one logged line when the file cannot be created.
    static std::unique_ptr<WavRecorder> Open(const std::filesystem::path& path, int rate);
    ~WavRecorder();
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;
    void Write(const float* interleaved, int frames);

  private:
    WavRecorder() = default;
    sf_private_tag* file_ = nullptr;
    int rate_ = 0;
    int sinceHeader_ = 0;  // frames written since the header was last brought up to date
};

}  // namespace platform
