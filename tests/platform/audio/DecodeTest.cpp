// Loading clips: every format round-trips, rates are converted, bad files are refused cleanly.

#include <fstream>
#include <random>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/Decode.h"
#include "tests/platform/audio/AudioTestUtil.h"

namespace {

using namespace audiotest;
using platform::AudioClip;
using platform::AudioClipLoadType;

// Writes short test signals to sound files with libsndfile, loads them back through the platform's
// clip classes and measures what comes out. Decoded clips are checked on their pcm directly.
// Streamed ones have no pcm to look at, so they are played through a Rig: set the clip, Play, run
// frames at 1/60 s each, then read the samples its sink collected. Lossless data is compared
// sample by sample, lossy data by pitch (zero crossings) and level (RMS). Refused input has to
// return no clip and log an exact number of lines, which LogCounter collects.
double Rms(const std::vector<float>& s, int channels, int channel, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i * channels + channel]) * s[i * channels + channel];
    // The range counts frames and excludes to, so from must lie below to; an empty range would
    // divide 0 by 0.
    return std::sqrt(sum / static_cast<double>(to - from));
}

// One row per encoder setting. The name is both the file's stem and the clip name expected after
// loading, which also keeps the two .wav rows in separate files.
struct Format {
    const char* name;
    const char* ext;
    int format;
    bool lossless;
    double tolerance;  // per sample, lossless formats
};

// A 16-bit round trip may be off by one step, 1/32768 or about 0.00003, plus a little for float
// rounding. Float WAV has to come back exactly, hence 0. The lossy rows never use their tolerance.
const Format kFormats[] = {
    {"wav16", "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true, 1.0 / 32768 + 1e-6},
    {"wavfloat", "wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, true, 0},
    {"flac", "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true, 1.0 / 32768 + 1e-6},
    {"vorbis", "ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false, 0},
    {"opus", "opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, false, 0},
    {"mp3", "mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, false, 0},
};

// Left 440 Hz at 0.5, right 1000 Hz at 0.25: one second at 48 kHz.
std::vector<float> TestSignal() {
    // The two sides differ in both pitch and level, so swapped or blended channels fail the
    // checks.
    auto l = Sine(440, 0.5, 48000, 48000), r = Sine(1000, 0.25, 48000, 48000);
    std::vector<float> s(96000);
    for (size_t i = 0; i < l.size(); ++i) {
        s[2 * i] = l[i];
        s[2 * i + 1] = r[i];
    }
    return s;
}

TEST(AudioDecode, EachFormatRoundTripsDecodedAndStreamed) {
    TempDir dir;
    const std::vector<float> signal = TestSignal();
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        fs::path file = dir / (std::string(f.name) + "." + f.ext);
        ASSERT_TRUE(WriteSound(file, f.format, signal, 2, 48000));

        auto clip = AudioClip::Load(file, AudioClipLoadType::DecompressOnLoad);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), f.name);
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_EQ(clip->frequency(), 48000);
        EXPECT_FALSE(clip->streamed());
        // This is a reference into the clip, and the streamed comparison below still reads it, so
        // the clip has to live to the end of the loop body.
        const std::vector<float>& pcm = clip->pcm();
        if (f.lossless) {
            // Asserted before the loop below, which indexes pcm by the signal's 96000 samples.
            ASSERT_EQ(clip->samples(), 48000);
            EXPECT_FLOAT_EQ(clip->length(), 1.0f);
            double worst = 0;
            for (size_t i = 0; i < signal.size(); ++i)
                worst = std::max(worst, std::fabs(double(pcm[i]) - signal[i]));
            EXPECT_LE(worst, f.tolerance);
        } else {
            // Codecs add a little padding and change the waveform; pitch and level survive.
            EXPECT_NEAR(clip->length(), 1.0, 0.1);
            // Level is taken over the middle half, so padding and codec edges at either end don't
            // count. With 48000 frames that is 12000 to 36000, and a sine of amplitude 0.5 should
            // give an RMS near 0.354.
            size_t frames = static_cast<size_t>(clip->playFrames());
            EXPECT_NEAR(ZeroCrossingFrequency(pcm, 2, 0, 48000), 440, 2);
            EXPECT_NEAR(ZeroCrossingFrequency(pcm, 2, 1, 48000), 1000, 4);
            EXPECT_NEAR(Rms(pcm, 2, 0, frames / 4, frames * 3 / 4), 0.5 / std::sqrt(2), 0.03);
            EXPECT_NEAR(Rms(pcm, 2, 1, frames / 4, frames * 3 / 4), 0.25 / std::sqrt(2), 0.02);
        }

        // The same file streamed plays exactly what decoding gave, for the first half second.
        auto streamed = AudioClip::Load(file, AudioClipLoadType::Streaming);
        ASSERT_TRUE(streamed);
        EXPECT_TRUE(streamed->streamed());
        EXPECT_TRUE(streamed->pcm().empty());
        Rig rig;
        auto& src = rig.Source();
        src.SetClip(streamed);
        src.Play();
        // 30 frames at 60 per second are half a second: 24000 stereo frames, or the 48000 samples
        // checked next.
        rig.Frames(30);
        ASSERT_GE(rig.out.size(), 48000u);
        // Equality is exact because the file is already stereo at 48 kHz. The clamp covers lossy
        // decoders, which can overshoot 1.0 while the output is held to that range.
        for (size_t i = 0; i < 48000; ++i)
            ASSERT_EQ(rig.out[i], std::clamp(pcm[i], -1.0f, 1.0f)) << "sample " << i;
    }
}

// Converting the rate keeps a sine's frequency and level, decoded up front or streamed.
// Ogg Vorbis is read with FFmpeg's decoder rather than through libsndfile (libvorbis): as many
// samples, each within float rounding of libvorbis's, from a file and from memory, read in odd
// pieces and again after a rewind.
TEST(AudioDecode, OggVorbisReadsWhatLibsndfileDecodes) {
    using platform::audio_detail::SoundFile;
    TempDir dir;
    for (int channels : {1, 2})
        for (int rate : {44100, 48000}) {
            SCOPED_TRACE(std::to_string(channels) + " channels at " + std::to_string(rate));
            fs::path file = dir / ("v" + std::to_string(channels) + "-" + std::to_string(rate) + ".ogg");
            auto signal = Sine(440, 0.5, rate, rate * 3, channels);
            // A step of 7 is odd, so in stereo the bumps alternate sides: sample 0 is left, 7
            // right, 14 left.
            for (size_t i = 0; i < signal.size(); i += 7) signal[i] += 0.1f;  // something to code
            ASSERT_TRUE(WriteSound(file, SF_FORMAT_OGG | SF_FORMAT_VORBIS, signal, channels, rate));

            SF_INFO info{};
            SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
            ASSERT_TRUE(sf);
            sf_command(sf, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
            // The read below asks for 32 frames more than the header reports, to notice extra
            // data. In stereo that takes 64 more samples, which is the spare room here; the resize
            // then keeps just what was read.
            std::vector<float> expected(static_cast<size_t>(info.frames * channels) + 64);
            expected.resize(
                static_cast<size_t>(sf_readf_float(sf, expected.data(), info.frames + 32) * channels));
            sf_close(sf);
            // Requires over two of the three seconds, so a reference that stopped early can't make
            // the comparison pass on almost nothing.
            ASSERT_GT(expected.size(), static_cast<size_t>(rate * channels * 2));

            std::ifstream in(file, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string error;
            for (bool memory : {false, true}) {
                SCOPED_TRACE(memory ? "memory" : "file");
                auto f = memory ? SoundFile::OpenMemory(bytes.data(), bytes.size(), error)
                                : SoundFile::Open(file, error);
                ASSERT_TRUE(f) << error;
                // The first pass reads from a fresh open, the second after Rewind; both must give
                // the full sequence again.
                for (int pass = 0; pass < 2; ++pass) {
                    // The last Read, the one that returns 0, still offers space for 1000 frames
                    // past the data. That is 2000 samples in stereo, so the buffer needs this
                    // slack.
                    std::vector<float> got(expected.size() + 4096);
                    int64_t frames = 0;
                    // Vorbis blocks are powers of two long, so pieces of 1000 frames keep ending
                    // in the middle of a block and test what is carried over between calls.
                    for (int64_t n; (n = f->Read(got.data() + frames * channels, 1000)) > 0;) frames += n;
                    got.resize(static_cast<size_t>(frames * channels));
                    ASSERT_EQ(got.size(), expected.size()) << "pass " << pass;
                    float worst = 0;
                    for (size_t i = 0; i < got.size(); ++i)
                        worst = std::max(worst, std::fabs(got[i] - expected[i]));
                    EXPECT_LE(worst, 1e-6f) << "pass " << pass;
                    ASSERT_TRUE(f->Rewind());
                }
            }
        }
}

TEST(AudioDecode, ResamplingKeepsASinesFrequency) {
    TempDir dir;
    // Two rates below the output's 48 kHz and one above, so both upsampling and downsampling are
    // covered.
    for (int rate : {22050, 44100, 96000}) {
        SCOPED_TRACE(rate);
        std::vector<float> s = Sine(1000, 0.5, rate, rate * 2);
        auto clip = AudioClip::FromSamples("tone", s, 1, rate);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->frequency(), rate);
        // samples() and frequency() describe the source, playFrames() and playRate() the converted
        // data. At 22050 Hz the two seconds are 44100 samples but 96000 play frames.
        EXPECT_EQ(clip->samples(), rate * 2);
        EXPECT_EQ(clip->playFrames(), 96000);
        EXPECT_EQ(clip->playRate(), 48000);
        EXPECT_NEAR(ZeroCrossingFrequency(clip->pcm(), 1, 0, 48000), 1000, 0.05);
        // Leaves out the first and last 10000 frames, where the resampling filter runs over the
        // signal's edges.
        EXPECT_NEAR(Rms(clip->pcm(), 1, 0, 10000, 86000), 0.5 / std::sqrt(2), 0.005);

        fs::path file = dir / ("tone" + std::to_string(rate) + ".wav");
        ASSERT_TRUE(WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_FLOAT, s, 1, rate));
        auto streamed = AudioClip::Load(file, AudioClipLoadType::Streaming);
        ASSERT_TRUE(streamed);
        Rig rig;
        auto& src = rig.Source();
        src.SetClip(streamed);
        src.Play();
        rig.Frames(90);  // 1.5 s
        std::vector<float> left = rig.Channel(0);
        EXPECT_NEAR(ZeroCrossingFrequency(left, 1, 0, 48000), 1000, 0.05);
        EXPECT_NEAR(Rms(left, 1, 0, 10000, 70000), 0.5 / std::sqrt(2), 0.005);
        // The streaming resampler and the one-shot one agree closely and are aligned: a frame's
        // offset would differ by 0.065 here.
        double worst = 0;
        // The 0.065 is the sine's steepest change in one frame: 0.5 * 2 * pi * 1000 / 48000. The
        // bound of 70000 stays inside the 72000 frames that 90 ticks of 800 produce.
        for (size_t i = 0; i < 70000; ++i)
            worst = std::max(worst, std::fabs(double(left[i]) - clip->pcm()[i]));
        EXPECT_LT(worst, 0.01);
    }
}

// Music near the top of the band keeps its level through 44.1 -> 48 kHz, decoded or streamed
// (a cheap sinc converter loses about 11 dB at 19 kHz).
TEST(AudioDecode, ResamplingIsFlatToTheTopOfTheBand) {
    TempDir dir;
    std::vector<float> s = Sine(19000, 0.5, 44100, 44100 * 2);
    auto clip = AudioClip::FromSamples("high", s, 1, 44100);
    ASSERT_TRUE(clip);
    const double level = 0.5 / std::sqrt(2);
    // Dividing by the ideal level makes 1.0 mean no loss. The 0.02 allows under 0.2 dB, while a
    // loss of 11 dB would leave about 0.28.
    EXPECT_NEAR(Rms(clip->pcm(), 1, 0, 10000, 86000) / level, 1.0, 0.02);
    fs::path file = dir / "high.wav";
    ASSERT_TRUE(WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_FLOAT, s, 1, 44100));
    auto streamed = AudioClip::Load(file, AudioClipLoadType::Streaming);
    ASSERT_TRUE(streamed);
    Rig rig;
    auto& src = rig.Source();
    src.SetClip(streamed);
    src.Play();
    rig.Frames(90);
    EXPECT_NEAR(Rms(rig.Channel(0), 1, 0, 10000, 70000) / level, 1.0, 0.02);
}

TEST(AudioDecode, BadFilesGiveOneLineAndNoClip) {
    TempDir dir;
    fs::path good = dir / "good.ogg";
    ASSERT_TRUE(WriteSound(good, SF_FORMAT_OGG | SF_FORMAT_VORBIS, Sine(440, 0.5, 48000, 48000), 1, 48000));
    std::ifstream in(good, std::ios::binary);
    std::string goodBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::path goodWav = dir / "good.wav";
    ASSERT_TRUE(WriteSound(goodWav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Sine(440, 0.5, 48000, 4800), 1, 48000));
    std::ifstream inWav(goodWav, std::ios::binary);
    std::string wavBytes((std::istreambuf_iterator<char>(inWav)), std::istreambuf_iterator<char>());

    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    struct Case {
        const char* file;
        std::string bytes;
    };
    // The cuts hit different stages of parsing. 20 bytes end right after the fmt chunk's own
    // header, before its contents; 44 bytes are a whole PCM header with no samples behind it. The
    // FLAC noise starts with the real signature, so recognising the type is not enough to refuse
    // it.
    const Case cases[] = {
        {"empty.wav", ""},
        {"text.ogg", "this is a shopping list, not a song\n"},
        {"header-only.wav", wavBytes.substr(0, 20)},
        {"noise.flac", "fLaC" + noise},
        {"noise.mp3", noise},
        {"no-frames.wav", wavBytes.substr(0, 44)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::path p = dir / c.file;
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // Load opens the file.
        std::ofstream(p, std::ios::binary) << c.bytes;
        for (auto type : {AudioClipLoadType::DecompressOnLoad, AudioClipLoadType::Streaming}) {
            LogCounter log;
            EXPECT_FALSE(AudioClip::Load(p, type));
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(c.file), std::string::npos) << log.lines[0];
        }
        // The loop's counters are gone by now. LogCounter's destructor clears the one shared
        // capture, so an older counter dying later would silence this one.
        LogCounter log;
        EXPECT_FALSE(AudioClip::LoadFromMemory(c.file, c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(log.lines.size(), 1u);
    }
    {
        LogCounter log;
        // A missing path and a folder passed as a file are each worth one line.
        EXPECT_FALSE(AudioClip::Load(dir / "missing.ogg"));
        EXPECT_FALSE(AudioClip::Load(dir.path));
        EXPECT_EQ(log.lines.size(), 2u);
    }
    // A file cut short keeps what it has: the decoded part plays, nothing crashes.
    fs::path cut = dir / "cut.ogg";
    std::ofstream(cut, std::ios::binary) << goodBytes.substr(0, goodBytes.size() / 2);
    // Refusing the cut file is accepted too. If a clip does come back, it must be clearly shorter
    // than the original second.
    if (auto clip = AudioClip::Load(cut, AudioClipLoadType::DecompressOnLoad)) {
        EXPECT_LT(clip->length(), 0.9f);
    }
    if (auto clip = AudioClip::Load(cut, AudioClipLoadType::Streaming)) {
        Rig rig;
        auto& src = rig.Source();
        src.SetClip(clip);
        src.Play();
        // 1.5 s of ticks outlast even the uncut song, so the source must have stopped by itself.
        rig.Frames(90);
        EXPECT_FALSE(src.isPlaying());
    }
}

TEST(AudioDecode, FromSamplesRefusesWhatMakesNoClip) {
    LogCounter log;
    // Each call breaks one rule: no samples, 3 samples that don't fill whole stereo frames, 6
    // channels although 60 samples divide evenly, and a rate of 0.
    EXPECT_FALSE(AudioClip::FromSamples("none", {}, 1, 48000));
    EXPECT_FALSE(AudioClip::FromSamples("odd", {0.f, 0.f, 0.f}, 2, 48000));
    EXPECT_FALSE(AudioClip::FromSamples("six", std::vector<float>(60), 6, 48000));
    EXPECT_FALSE(AudioClip::FromSamples("rate", std::vector<float>(60), 1, 0));
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST(AudioLibrary, EveryReadableFileBecomesAClipOthersAreReportedOnce) {
    TempDir dir;
    ASSERT_TRUE(WriteSound(dir / "b-song.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, Sine(440, 0.5, 44100, 44100),
                           1, 44100));
    ASSERT_TRUE(WriteSound(dir / "a-song.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                           Sine(440, 0.5, 48000, 48000), 1, 48000));
    std::ofstream(dir / "notes.txt") << "not music";
    std::ofstream(dir / "empty.mp3") << "";
    // Neither the hidden file nor the subfolder may add a clip or a log line; the count of two
    // below depends on that.
    std::ofstream(dir / ".hidden.ogg") << "editor swap file";
    fs::create_directories(dir / "sub");

    platform::AudioLibrary lib;
    LogCounter log;
    EXPECT_EQ(lib.AddFolder(dir.path, true), 2);
    ASSERT_EQ(lib.clips().size(), 2u);
    // The clips come out in name order, although b-song was written first.
    EXPECT_EQ(lib.clips()[0]->name(), "a-song");
    EXPECT_EQ(lib.clips()[1]->name(), "b-song");
    EXPECT_TRUE(lib.clips()[0]->streamed());
    EXPECT_EQ(lib.Find("b-song"), lib.clips()[1]);
    EXPECT_EQ(lib.Find("notes"), nullptr);
    EXPECT_EQ(log.lines.size(), 2u);  // notes.txt, empty.mp3

    log.lines.clear();
    EXPECT_EQ(lib.AddFolder(dir / "missing", true), 0);
    EXPECT_EQ(lib.AddFolder(dir / "missing", false), 0);
    EXPECT_EQ(lib.AddFolder(dir.path, true), 0);  // the same names again
    // Repeated names and bad files take four of the five lines, so the two calls on the missing
    // folder may log just one between them.
    EXPECT_EQ(log.lines.size(), 5u);  // the missing folder, two duplicates, the two bad files again
}

}  // namespace
