#pragma once
// Writes interleaved stereo floats to a WAV file: a record of what a headless run played. The
// header is brought up to date about once a second of audio, so a recording cut short by a
// crash or a kill still opens with all but the last second.

#include <filesystem>
#include <memory>
#include <string>

struct sf_private_tag;

namespace platform {

class WavRecorder {
public:
    // Null plus one logged line when the file cannot be created.
    static std::unique_ptr<WavRecorder> Open(const std::filesystem::path& path, int rate);
    // Finishes the file (its header states the full length); false, with one logged line, when
    // any write or the close failed (a full disk). The destructor closes too, unchecked.
    bool Close();
    ~WavRecorder();
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;
    // After a failed write the rest is dropped: the file cannot be whole any more.
    void Write(const float* interleaved, int frames);

private:
    WavRecorder() = default;
    sf_private_tag* file_ = nullptr;
    int rate_ = 0;
    int sinceHeader_ = 0;  // frames written since the header was last brought up to date
    std::string path_;
    std::string error_;  // the first failure
};

}  // namespace platform
