#pragma once
// Reading sound files for clips (internal to platform/audio): libsndfile in, float frames of
// at most two channels at the mixer's rate out. Clips either decode everything once
// (DecodeAll) or keep a StreamSource that a stream reader pulls from a little at a time.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;  // SNDFILE
struct SF_INFO;
struct soxr;            // the resampler's state

namespace platform::audio_detail {

class VorbisDecoder;

struct SoundInfo {
    // At the file's own rate, as the header states; 0 while the length is unknown (a truncated
    // or streamed Ogg: libsndfile then reports SF_COUNT_MAX, which is no length to compute with).
    int64_t frames = 0;
    bool lengthKnown = true;
    int rate = 0;
    int channels = 0;  // in the file; reads give min(channels, 2)
    std::string format;
};

// One open sound file (or a sound file held in memory). Not thread-safe; one user at a time.
class SoundFile {
  public:
    // Null with `error` set to a one-line reason on failure.
    static std::unique_ptr<SoundFile> Open(const std::filesystem::path& path, std::string& error);
    // Keeps a copy of the bytes.
    static std::unique_ptr<SoundFile> OpenMemory(const void* data, size_t size, std::string& error);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    const SoundInfo& info() const { return info_; }
    int outChannels() const { return info_.channels >= 2 ? 2 : 1; }
    // Reads up to `frames` frames into `out` (frames * outChannels floats). More than two
    // channels are downmixed to stereo by their channel map (see DownmixWeights). Returns the
    // frames read; fewer than asked means the end of the data (or a decoding error, treated the same).
    int64_t Read(float* out, int64_t frames);
    bool Rewind();
    // Reads the file to its end to find a length the header did not give, then rewinds.
    // Returns the frames found (0: no audio) and records them as the length.
    int64_t MeasureLength();
    // Records a length found earlier by MeasureLength on the same file.
    void SetLength(int64_t frames);

  private:
    SoundFile() = default;
    // Checks the open result and the header it reported; false with `error` set when unusable.
    bool Finish(const SF_INFO& info, std::string& error);
    // Ogg Vorbis of one or two channels is read with FFmpeg's decoder (see VorbisDecoder);
    // libsndfile reads every other format.
    void OpenVorbis(const std::filesystem::path* path);
    struct Memory;
    std::unique_ptr<Memory> memory_;
    sf_private_tag* file_ = nullptr;
    std::unique_ptr<VorbisDecoder> vorbis_;
    SoundInfo info_;
    std::vector<float> wide_;  // scratch for files with more than two channels
    std::vector<float> toLeft_, toRight_;  // per file channel: its weight in each output side
    bool chatty_ = false;      // the decoder prints on its own (mpg123): its reads are silenced
};

// The stereo weights of each channel of a file with `channels` channels laid out by `map` (libsndfile's
// SF_CHANNEL_MAP_* positions; empty when the file has none, in which case the layout is the one
// the format implies: Vorbis order for Ogg, WAV order otherwise, for 5.1 and 7.1). Front left and
// right at 1, centre and surrounds at 1/sqrt(2), the LFE left out, each side then scaled so its
// weights sum to 1. Layouts with a position outside these are averaged into both sides.
void DownmixWeights(int channels, const std::vector<int>& map, bool vorbisOrder, std::vector<float>& left,
                    std::vector<float>& right);

// Number of frames a pass of `frames` source frames at `rate` makes at `outRate`.
int64_t ResampledLength(int64_t frames, int rate, int outRate);
// Checks that the rates can be converted between; empty when they can.
std::string CheckRates(int rate, int outRate);

// Decodes a whole file to interleaved frames at `outRate`, reading until the data ends (not
// trusting the header's length). Stops with an error past `maxSeconds` of audio.
bool DecodeAll(SoundFile& file, int outRate, double maxSeconds, std::vector<float>& out, int64_t& outFrames,
               int64_t& sourceFrames, std::string& error);

// Converts interleaved frames from `rate` to `outRate` (moves them through when equal).
bool Resample(std::vector<float> in, int channels, int rate, int outRate, std::vector<float>& out,
              int64_t& outFrames, std::string& error);

// Endless source of a file's frames at `outRate`: pass after pass of exactly passFrames()
// frames (the header length, resampled; cut or padded with silence if the data disagrees).
class StreamSource {
  public:
    static constexpr int64_t kMinStreamFrames = 4096;

    StreamSource(std::unique_ptr<SoundFile> file, int outRate);
    ~StreamSource();
    StreamSource(const StreamSource&) = delete;
    StreamSource& operator=(const StreamSource&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    int channels() const { return channels_; }
    int64_t passFrames() const { return passFrames_; }
    // Writes exactly `frames` frames, rewinding at each pass end.
    void Read(float* out, int64_t frames);

  private:
    static size_t Feed(void* self, const void** data, size_t requested);
    int64_t ReadPass(float* out, int64_t frames);
    int64_t ReadFile(float* out, int64_t frames);
    void Rewind();

    std::unique_ptr<SoundFile> file_;
    soxr* src_ = nullptr;  // null when the file already has the output rate
    int channels_ = 1;
    int64_t passFrames_ = 0;
    int64_t passDone_ = 0;
    bool fileDone_ = false;    // this pass has read the file to its end
    std::vector<float> feed_;  // input frames handed to the resampler
    std::string error_;
};

}  // namespace platform::audio_detail
