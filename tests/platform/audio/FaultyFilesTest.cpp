// Files from the wild: lengths the header cannot tell, surround layouts, files that are not
// sound at all, recordings cut short.

#include <fstream>
#include <random>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/WavRecorder.h"
#include "tests/platform/audio/AudioTestUtil.h"

namespace {

using namespace audiotest;
using platform::AudioClip;
using platform::AudioClipLoadType;

// Builds awkward sound files on disk and checks that loading copes with them: Ogg data cut short,
// surround layouts, text and noise under audio names, and a recording copied before it was closed.
// Where a header can't be relied on, the expected length comes from reading the file to its end
// with libsndfile. Results are judged by the level on each stereo side, by whether a source is
// still playing, and by the exact lines logged.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Frames libsndfile can actually read from the file, to its end.
int64_t ReadableFrames(const fs::path& p) {
    SF_INFO info{};
    SNDFILE* f = sf_open(p.c_str(), SFM_READ, &info);
    if (!f) return -1;
    std::vector<float> buf(static_cast<size_t>(4096 * info.channels));
    int64_t n = 0;
    // Counts what is delivered instead of using info.frames, which is not a real length for a cut
    // Ogg.
    for (sf_count_t got; (got = sf_readf_float(f, buf.data(), 4096)) > 0;) n += got;
    sf_close(f);
    return n;
}

// Level of one side of interleaved stereo, 0 for left and 1 for right. The range is in frames and
// excludes to, which must be above from.
double SideRms(const std::vector<float>& stereo, int side, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(stereo[i * 2 + side]) * stereo[i * 2 + side];
    return std::sqrt(sum / double(to - from));
}

// An Ogg cut in half: libsndfile reports SF_COUNT_MAX frames for it.
TEST(AudioFaults, AnOggOfUnknownLengthStreamsAndLoopsWhereItsDataEnds) {
    TempDir dir;
    for (int rate : {44100, 48000}) {
        SCOPED_TRACE(rate);
        fs::path full = dir / "full.ogg", cut = dir / ("cut" + std::to_string(rate) + ".ogg");
        ASSERT_TRUE(
            WriteSound(full, SF_FORMAT_OGG | SF_FORMAT_VORBIS, Sine(440, 0.5, rate, rate * 4, 2), 2, rate));
        std::string bytes = Slurp(full);
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        const int64_t real = ReadableFrames(cut);
        // Half the bytes of a four-second song should hold well over half a second; less would
        // leave too little to test playing and looping.
        ASSERT_GT(real, rate / 2);

        LogCounter log;
        auto clip = AudioClip::Load(cut, AudioClipLoadType::Streaming);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(log.lines.empty());
        EXPECT_TRUE(clip->streamed());
        // The length must be the count of frames that can be read, not the huge number the header
        // yields.
        EXPECT_EQ(clip->samples(), real);
        EXPECT_NEAR(clip->length(), double(real) / rate, 1e-3);
        auto decoded = AudioClip::Load(cut, AudioClipLoadType::DecompressOnLoad);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->samples(), real);

        // Played once it stops at the end of its data; looped it comes round again.
        for (bool loop : {false, true}) {
            Rig rig;
            auto& src = rig.Source();
            src.loop = loop;
            src.SetClip(clip);
            src.Play();
            // Runs half a second past the end. A clip of 2 s gets 150 ticks, or 120000 frames,
            // while its end is at 96000 and the window measured below closes at 108000.
            int frames = static_cast<int>(clip->length() * 60) + 30;
            rig.Frames(frames);
            EXPECT_EQ(src.isPlaying(), loop);
            size_t end = static_cast<size_t>(clip->playFrames());
            ASSERT_GT(rig.out.size() / 2, end + 12000);
            // Starts 2000 frames after the end, so a resampler's tail can't spoil the demand for
            // exact silence. When looping, the tone's RMS is about 0.35, well over the 0.2 asked
            // for.
            double after = SideRms(rig.out, 0, end + 2000, end + 12000);
            if (loop)
                EXPECT_GT(after, 0.2);
            else
                EXPECT_EQ(after, 0.0);
        }
    }
}

TEST(AudioFaults, AFragmentIsReportedInOneLineAsTooShortForASong) {
    TempDir dir;
    // Noise compresses badly, so 10 KB of it hold less than a second of sound, which the assertion
    // on readable frames confirms.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> s(44100 * 2 * 4);
    for (float& v : s) v = noise(rng);
    fs::path full = dir / "full.ogg";
    ASSERT_TRUE(WriteSound(full, SF_FORMAT_OGG | SF_FORMAT_VORBIS, s, 2, 44100));
    // The fragment gets a folder to itself, so the scan doesn't pick up full.ogg as well.
    fs::create_directories(dir / "music");
    fs::path fragment = dir / "music" / "fragment.ogg";
    std::ofstream(fragment, std::ios::binary) << Slurp(full).substr(0, 10 * 1024);
    ASSERT_LT(ReadableFrames(fragment), 44100);

    platform::AudioLibrary lib;
    LogCounter log;
    EXPECT_EQ(lib.AddFolder(dir / "music", true), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("fragment.ogg: too short to play as a song"), std::string::npos)
        << log.lines[0];
}

// A tone in one channel of a surround file: where it comes out, as a fraction of its level.
struct DownmixCase {
    const char* name;
    int format;
    int channels;
    std::vector<int> map;  // written into the file when not empty
    // Index within the file's interleaved frame, so the same speaker has different numbers in WAV
    // and Vorbis.
    int toneChannel;
    // Expected RMS on each output side divided by the RMS of the tone.
    double left, right;
};

TEST(AudioFaults, SurroundFilesAreDownmixedByTheirChannelMap) {
    // k is 1/sqrt(2), the weight of centre, back and side channels against 1 for the fronts. The
    // divisors add up the weights that reach one side, so full scale on all channels can't exceed
    // 1. For 5.1 that is 1 + 2k = 2.414: front left comes out at 0.414, and the centre at 0.293 on
    // both sides.
    const double k = 0.70710678, side51 = 1 + 2 * k, side71 = 1 + 3 * k;
    const int wav = SF_FORMAT_WAV | SF_FORMAT_FLOAT, ogg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    const DownmixCase cases[] = {
        // WAV's order: L R C LFE BL BR (SL SR)
        {"5.1 front left", wav, 6, {}, 0, 1 / side51, 0},
        {"5.1 centre", wav, 6, {}, 2, k / side51, k / side51},
        {"5.1 LFE", wav, 6, {}, 3, 0, 0},
        {"5.1 back right", wav, 6, {}, 5, 0, k / side51},
        {"7.1 centre", wav, 8, {}, 2, k / side71, k / side71},
        {"7.1 side left", wav, 8, {}, 6, k / side71, 0},
        {"7.1 LFE", wav, 8, {}, 3, 0, 0},
        // Vorbis order: L C R BL BR LFE
        {"vorbis 5.1 centre", ogg, 6, {}, 1, k / side51, k / side51},
        {"vorbis 5.1 right", ogg, 6, {}, 2, 0, 1 / side51},
        {"vorbis 5.1 LFE", ogg, 6, {}, 5, 0, 0},
        // A map in the file wins over the format's order.
        {"mapped centre",
         SF_FORMAT_WAVEX | SF_FORMAT_FLOAT,
         3,
         {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER},
         2,
         k / (1 + k),
         k / (1 + k)},
        // No layout to go by: every channel into both sides alike.
        {"4 channels, no map", wav, 4, {}, 0, 0.25, 0.25},
        {"5 channels, no map", wav, 5, {}, 4, 0.2, 0.2},
    };
    TempDir dir;
    const int rate = 48000;
    const std::vector<float> tone = Sine(440, 0.5, rate, rate);
    for (const DownmixCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> s(tone.size() * static_cast<size_t>(c.channels), 0.0f);
        for (size_t i = 0; i < tone.size(); ++i)
            s[i * static_cast<size_t>(c.channels) + c.toneChannel] = tone[i];
        fs::path file = dir / (std::string("surround") +
                               ((c.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG ? ".ogg" : ".wav"));
        // The file is written by hand here rather than with WriteSound, because a channel map has
        // to be set between opening the file and writing the first samples.
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = c.channels;
        info.format = c.format;
        SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(f) << sf_strerror(nullptr);
        if (!c.map.empty()) {
            ASSERT_EQ(sf_command(f, SFC_SET_CHANNEL_MAP_INFO, const_cast<int*>(c.map.data()),
                                 static_cast<int>(c.map.size() * sizeof(int))),
                      SF_TRUE);
        }
        // Short pieces for the same reason as in WriteSound: one huge write overflows libvorbis's
        // stack.
        for (size_t at = 0; at < tone.size(); at += 4096) {
            sf_count_t n = std::min<sf_count_t>(4096, static_cast<sf_count_t>(tone.size() - at));
            sf_writef_float(f, s.data() + at * static_cast<size_t>(c.channels), n);
        }
        sf_close(f);

        auto clip = AudioClip::Load(file, AudioClipLoadType::DecompressOnLoad);
        ASSERT_TRUE(clip);
        // SideRms steps through pcm two samples at a time, so the downmix to stereo must be
        // certain first.
        ASSERT_EQ(clip->playChannels(), 2);
        size_t frames = static_cast<size_t>(clip->playFrames());
        const double level = 0.5 / std::sqrt(2.0);  // the tone's RMS
        // Vorbis alters the waveform and needs a wider margin; float WAV leaves little more than
        // rounding.
        const double tolerance = (c.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG ? 0.02 : 1e-4;
        EXPECT_NEAR(SideRms(clip->pcm(), 0, frames / 4, frames * 3 / 4) / level, c.left, tolerance);
        EXPECT_NEAR(SideRms(clip->pcm(), 1, frames / 4, frames * 3 / 4) / level, c.right, tolerance);
    }
}

TEST(AudioFaults, ABadFileIsOneLineInTheGamesWordsAndTheDecoderStaysQuiet) {
    TempDir dir;
    std::mt19937 rng(11);
    std::string noise(8192, '\0');
    for (char& ch : noise) ch = static_cast<char>(rng());
    const std::pair<const char*, std::string> cases[] = {
        {"notes.mp3", "do re mi fa sol la si do\nthe chorus goes twice\n"},
        {"noise.mp3", noise},
        {"notes.ogg", "not a song either\n"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        LogCounter log;
        // Captures all of the process's stderr, including what a decoding library prints by
        // itself. It is collected before the assertions, so one that returns early can't leave the
        // capture running.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(AudioClip::Load(p, AudioClipLoadType::Streaming));
        std::string printed = testing::internal::GetCapturedStderr();
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], p.string() + ": not an audio file");
        // Comparing the whole output, not searching in it, makes a single extra line from a
        // decoder fail the test.
        EXPECT_EQ(printed, "ticles error: " + log.lines[0] + "\n");
    }
}

TEST(AudioFaults, ARecordingCutShortStillOpens) {
    TempDir dir;
    fs::path file = dir / "record.wav";
    auto rec = platform::WavRecorder::Open(file, 48000);
    ASSERT_TRUE(rec);
    std::vector<float> block(480 * 2, 0.25f);
    // 250 blocks of 480 frames are 120000 frames.
    for (int i = 0; i < 250; ++i) rec->Write(block.data(), 480);  // 2.5 s, the recorder still open
    fs::path copy = dir / "copy.wav";
    // Copying while rec is still open gives the file as it would be left if the program died in
    // mid-recording.
    fs::copy_file(file, copy);
    SF_INFO info{};
    SNDFILE* f = sf_open(copy.c_str(), SFM_READ, &info);
    ASSERT_TRUE(f) << sf_strerror(nullptr);
    // Up to half a second may be missing from the end, since the newest blocks need not be on disk
    // or counted in the header yet. The length must never claim more than was written.
    EXPECT_GE(info.frames, 2 * 48000);
    EXPECT_LE(info.frames, 250 * 480);
    sf_close(f);
}

}  // namespace
