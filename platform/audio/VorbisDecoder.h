#pragma once
// Ogg Vorbis decoding for songs (internal to platform/audio), with FFmpeg's own Vorbis decoder:
// it takes about half the instructions of libvorbis, which libsndfile uses, and a song's
// decoding is most of what its music costs a frame. Its samples are libvorbis's to within
// float rounding (a few 1e-7 on the song set) and as many. libsndfile still opens every file
// first: the header, the length and every error the player sees are its. In a build without
// FFmpeg (see CMakeLists.txt), Open returns null and libsndfile reads the songs too.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace platform::audio_detail {

class VorbisDecoder {
public:
    // Null when FFmpeg cannot read it as Ogg Vorbis of `channels` channels at `rate` (one or two
    // channels only); the caller then reads it with libsndfile. `bytes` (when not null) must
    // outlive the decoder.
    static std::unique_ptr<VorbisDecoder> Open(const std::filesystem::path& path, int channels, int rate);
    static std::unique_ptr<VorbisDecoder> Open(const std::vector<unsigned char>* bytes, int channels,
                                               int rate);
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    // Up to `frames` interleaved frames; fewer means the end of the data (or an error there).
    int64_t Read(float* out, int64_t frames);
    // Back to the first frame, with the decoder as fresh as after opening.
    bool Rewind();

private:
    VorbisDecoder() = default;
    struct State;
    bool Start();
    bool Decode();  // the next frame of samples into the state; false at the end

    std::filesystem::path path_;
    const std::vector<unsigned char>* bytes_ = nullptr;
    int channels_ = 0, rate_ = 0;
    std::unique_ptr<State> state_;
};

}  // namespace platform::audio_detail
