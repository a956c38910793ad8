/*
 * Makes clips from a file, a block of memory or raw samples, and opens decoders for the streamed
 * ones. A clip ends up in one of two forms: decoded, with its frames in pcm_, or streamed, with
 * just its lengths and path, from which OpenStream makes a fresh decoder for each playback.
 * Lengths are kept twice, samples_ at the source's rate and playFrames_ at the output rate. Each
 * failure logs one line and returns null, so a half-filled clip does not get out.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/Decode.h"
#include "platform/audio/Stream.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace platform {

using audio_detail::SoundFile;

namespace {
// One line per bad file, naming it first: "notes.mp3: not an audio file".
void Fail(const std::string& what, const std::string& why) {
    Log::Error(what + ": " + why);
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, AudioClipLoadType type) {
    std::string error;
    std::error_code ec;
    // The error_code overloads report trouble without throwing. A directory sets no code, so it
    // gets the fixed text instead of a system message.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Fail(path.string(), ec ? ec.message() : "not a readable file");
        return nullptr;
    }
    // A failed size query does not return 0 and sets ec; loading then goes on, and Open gives the
    // reason if the file cannot be read.
    if (std::filesystem::file_size(path, ec) == 0 && !ec) {
        Fail(path.string(), "the file is empty");
        return nullptr;
    }
    auto file = SoundFile::Open(path, error);
    if (!file) {
        Fail(path.string(), error);
        return nullptr;
    }
    const audio_detail::SoundInfo& info = file->info();
    // A truncated or streamed Ogg does not say how long it is: find out once, here, so that
    // streaming loops where the data really ends.
    if (!info.lengthKnown && file->MeasureLength() == 0) {
        Fail(path.string(), "no audio in it");
        return nullptr;
    }
    // Read once and kept in playRate_, so the decoded data, the frame counts and any later stream
    // all use the same rate.
    int outRate = AudioSettings::outputSampleRate();
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->name_ = Utf8::Sanitize(path.stem().string());  // shown and stored as text; path_ opens it
    clip->path_ = path;
    clip->channels_ = info.channels;
    clip->frequency_ = info.rate;
    clip->playChannels_ = file->outChannels();
    clip->playRate_ = outRate;
    double seconds = static_cast<double>(info.frames) / info.rate;
    // Auto streams only above the limit: 441000 frames at 44100 Hz are exactly 10 s and get
    // decoded, while a 12 s file streams.
    clip->streamed_ =
        type == AudioClipLoadType::Streaming || (type == AudioClipLoadType::Auto && seconds > kStreamAbove);
    // Clips of a few frames are cheaper decoded than streamed (see StreamSource).
    if (audio_detail::ResampledLength(info.frames, info.rate, outRate) <
        audio_detail::StreamSource::kMinStreamFrames)
        clip->streamed_ = false;
    if (clip->streamed_) {
        // Nothing is resampled yet on this path, so a pair of rates that cannot be converted is
        // turned down now and not at the first playback.
        error = audio_detail::CheckRates(info.rate, outRate);
        if (!error.empty()) {
            Fail(path.string(), error);
            return nullptr;
        }
        clip->samples_ = info.frames;
        clip->playFrames_ = audio_detail::ResampledLength(info.frames, info.rate, outRate);
        return clip;
    }
    // Fills pcm_, playFrames_ and samples_ together, so the lengths come from the decoding. Sound
    // beyond kMaxDecodedSeconds has to be streamed.
    if (!audio_detail::DecodeAll(*file, outRate, kMaxDecodedSeconds, clip->pcm_, clip->playFrames_,
                                 clip->samples_, error)) {
        Fail(path.string(), error);
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::string name, const void* data, size_t size) {
    std::string error;
    auto file = SoundFile::OpenMemory(data, size, error);
    if (!file) {
        Fail(name, error);
        return nullptr;
    }
    int outRate = AudioSettings::outputSampleRate();
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->name_ = std::move(name);
    clip->channels_ = file->info().channels;
    clip->frequency_ = file->info().rate;
    clip->playChannels_ = file->outChannels();
    clip->playRate_ = outRate;
    // Always decodes, whatever the length: there is no path from which OpenStream could read the
    // data again.
    if (!audio_detail::DecodeAll(*file, outRate, kMaxDecodedSeconds, clip->pcm_, clip->playFrames_,
                                 clip->samples_, error)) {
        // The name has been moved into the clip by now, so the message must take it from there.
        Fail(clip->name_, error);
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int rate) {
    // The channel test comes first, which keeps a zero out of the remainder below. Five values in
    // two channels are refused as a broken frame, and an empty vector as less than one frame.
    if (channels < 1 || channels > 2 || rate < 1 || interleaved.size() < static_cast<size_t>(channels) ||
        interleaved.size() % static_cast<size_t>(channels) != 0) {
        Fail(name, "needs whole frames of 1 or 2 channels at a positive rate");
        return nullptr;
    }
    int outRate = AudioSettings::outputSampleRate();
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = rate;
    // Counted before Resample takes the vector away: 96000 values in two channels are 48000
    // frames.
    clip->samples_ = static_cast<int64_t>(interleaved.size()) / channels;
    clip->playChannels_ = channels;
    clip->playRate_ = outRate;
    std::string error;
    if (!audio_detail::Resample(std::move(interleaved), channels, rate, outRate, clip->pcm_,
                                clip->playFrames_, error)) {
        Fail(clip->name_, error);
        return nullptr;
    }
    return clip;
}

// Opens the file anew each time, so several sources can play one clip at different positions.
std::unique_ptr<audio_detail::StreamReader> AudioClip::OpenStream() const {
    std::string error;
    auto file = SoundFile::Open(path_, error);
    if (!file) {
        Fail(path_.string(), error);
        return nullptr;
    }
    // Hands over the length found by Load, which saves reading the whole file again at every
    // playback.
    if (!file->info().lengthKnown) file->SetLength(samples_);  // measured at load
    auto source = std::make_unique<audio_detail::StreamSource>(std::move(file), playRate_);
    if (!source->ok()) {
        Fail(path_.string(), source->error());
        return nullptr;
    }
    // The mixer plays playFrames_ frames, so a decoder whose pass has another length would no
    // longer match the clip; it is refused before it can play.
    if (source->passFrames() != playFrames_) {
        Fail(path_.string(), "the file changed since it was loaded");
        return nullptr;
    }
    return std::make_unique<audio_detail::StreamReader>(std::move(source));
}

}  // namespace platform
