#pragma once
// A piece of sound a source can play: a song, an effect, or samples made in code.
//
// Short clips are decoded once, when loaded, to float frames at the output rate. Long ones
// (songs) are streamed: loading reads only the header, and every Play opens the file again
// and decodes it a little ahead of the mixer. Either way a clip is immutable once made and is
// shared between sources through std::shared_ptr.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace audio_detail {
class StreamReader;
}

enum class AudioClipLoadType {
    Auto,              // stream files longer than kStreamAbove, decode the rest
    DecompressOnLoad,  // decode everything now
    Streaming,         // read the header now, decode while playing (clips under 4096 frames decode now)
};

class AudioClip {
  public:
    static constexpr double kStreamAbove = 10.0;       // seconds
    static constexpr double kMaxDecodedSeconds = 600;  // longer files must stream

    // Null on failure, after one logged line that names the file and the reason.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path,
                                           AudioClipLoadType type = AudioClipLoadType::Auto);
    // Decodes a sound file held in memory (any format libsndfile reads). Null plus one line on failure.
    static std::shared_ptr<AudioClip> LoadFromMemory(std::string name, const void* data, size_t size);
    // Interleaved samples made in code; `rate` other than the output rate is resampled.
    // Null plus one line when the arguments make no clip (no frames, channels outside 1..2).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int rate);

    const std::string& name() const { return name_; }
    // Seconds, at the clip's own rate.
    float length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }
    // Channels of the source material (a surround file reports all of them; it plays folded to stereo).
    int channels() const { return channels_; }
    // Sample rate of the source material, in Hz.
    int frequency() const { return frequency_; }
    // Length in sample frames at frequency().
    int64_t samples() const { return samples_; }
    bool streamed() const { return streamed_; }
    const std::filesystem::path& path() const { return path_; }

    // --- For the mixer ---
    // Decoded frames (empty for a streamed clip), interleaved, playChannels() per frame.
    const std::vector<float>& pcm() const { return pcm_; }
    int playChannels() const { return playChannels_; }
    // Frames at playRate(): the length the mixer plays.
    int64_t playFrames() const { return playFrames_; }
    int playRate() const { return playRate_; }
    // A fresh decoder for one playback of a streamed clip; null plus one line if the file
    // cannot be read any more.
    std::unique_ptr<audio_detail::StreamReader> OpenStream() const;

  private:
    AudioClip() = default;

    std::string name_;
    std::filesystem::path path_;
    int channels_ = 0;
    int frequency_ = 0;
    int64_t samples_ = 0;
    bool streamed_ = false;
    std::vector<float> pcm_;
    int playChannels_ = 0;
    int64_t playFrames_ = 0;
    int playRate_ = 0;
};

}  // namespace platform
