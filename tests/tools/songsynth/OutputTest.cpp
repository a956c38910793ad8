/*
 * Checks what the song synthesizer produces, at two levels. The first tests call the library
 * directly: Ogg writing in a scratch folder, serial rewriting, a song's JSON and the rendered
 * sound effects. The last reads the files a build left in SONGSYNTH_OUTPUT_DIR and holds them
 * against Catalogue() and the same list of sound names. Ogg files are decoded through libsndfile,
 * so the checks apply to the decoded audio.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "tools/songsynth/Output.h"
#include "tools/songsynth/Songs.h"
#include "tools/songsynth/Sounds.h"

namespace songsynth {
namespace {

namespace fs = std::filesystem;

// An unreadable file gives an empty vector, so two missing files would compare equal: assert that
// both were written first.
std::vector<unsigned char> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Decoded {
    // Zeroed because sf_open, when reading, expects the format field to be 0 on entry.
    SF_INFO info{};
    std::vector<float> samples;  // interleaved
    bool ok = false;
};

// A failed open and a short read both come back with ok false, so callers assert on ok before they
// use info or samples.
Decoded Decode(const fs::path& p) {
    Decoded d;
    SNDFILE* f = sf_open(p.c_str(), SFM_READ, &d.info);
    if (!f) return d;
    d.samples.resize(static_cast<size_t>(d.info.frames * d.info.channels));
    d.ok = sf_readf_float(f, d.samples.data(), d.info.frames) == d.info.frames;
    sf_close(f);
    return d;
}

float Peak(const std::vector<float>& v) {
    float p = 0.0f;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
}

// Held against both the effects rendered in memory and the .wav files of a build, so a new effect
// has to be added here too.
const std::set<std::string> SOUND_NAMES = {"collect",  "hop",   "split",       "death",  "goal1", "goal2",
                                           "goal3",    "goal4", "shield_down", "warp",   "laser", "powerup",
                                           "continue", "click", "tick",        "newbest"};

TEST(WriteOgg, SameAudioSameBytesAndItDecodes) {
    StereoBuffer audio(SAMPLE_RATE / 2);
    for (size_t i = 0; i < audio.Frames(); ++i) {
        audio.left[i] = 0.5f * std::sin(2.0f * PI * 440.0f * i / SAMPLE_RATE);
        audio.right[i] = 0.5f * std::sin(2.0f * PI * 660.0f * i / SAMPLE_RATE);
    }
    // The process id keeps test programs running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("songsynth_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ASSERT_EQ(WriteOgg((dir / "a.ogg").string(), audio, "A", 42), "");
    ASSERT_EQ(WriteOgg((dir / "b.ogg").string(), audio, "A", 42), "");
    EXPECT_EQ(ReadBytes(dir / "a.ogg"), ReadBytes(dir / "b.ogg")) << "the stream serial is fixed";
    const Decoded d = Decode(dir / "a.ogg");
    ASSERT_TRUE(d.ok) << "the rewritten checksums are valid";
    EXPECT_EQ(d.info.samplerate, SAMPLE_RATE);
    EXPECT_EQ(d.info.channels, 2);
    EXPECT_EQ(d.info.frames, static_cast<sf_count_t>(audio.Frames()));
    // The folder `missing` is never created, so the write fails; find() returning 0 means the
    // message starts with these words.
    EXPECT_EQ(WriteOgg((dir / "missing" / "c.ogg").string(), audio, "A", 1).find("cannot create"), 0u);
    fs::remove_all(dir);
}

TEST(RewriteOggSerial, RejectsWhatIsNotAnOggStream) {
    std::vector<unsigned char> junk(100, 'x');
    EXPECT_FALSE(RewriteOggSerial(junk, 1));
    std::vector<unsigned char> empty;
    EXPECT_FALSE(RewriteOggSerial(empty, 1));
}

TEST(SongJson, HasExactlyTheAgreedFieldsWithFrameExactTimes) {
    SongDef song;
    song.id = "x";
    // Quotes in a title must be escaped, or the parse below throws.
    song.title = "Say \"hi\"";
    song.style = "test";
    song.bpm = 128.0f;
    RenderedSong r;
    r.audio = StereoBuffer(SAMPLE_RATE * 2);
    // Hits are frame numbers, written to the JSON as seconds. At 48000 Hz frame 47999 is about
    // 0.999979 s; rounded to four decimals it would read back as 48000, so the times need finer
    // digits.
    r.kick = {0, 1, 47999};
    r.snare = {24000};
    const nlohmann::json j = nlohmann::json::parse(SongJson(song, r));
    std::set<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.insert(k);
    EXPECT_EQ(keys,
              (std::set<std::string>{"id", "title", "style", "bpm", "duration", "kick", "snare", "hat"}));
    EXPECT_EQ(j["title"], "Say \"hi\"");
    EXPECT_DOUBLE_EQ(j["bpm"].get<double>(), 128.0);
    EXPECT_DOUBLE_EQ(j["duration"].get<double>(), 2.0);
    ASSERT_EQ(j["kick"].size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::llround(j["kick"][i].get<double>() * SAMPLE_RATE), r.kick[i]);
    // No hat was set above, yet the key is required: a drum without hits is an empty list, not a
    // missing field.
    EXPECT_TRUE(j["hat"].empty());
}

TEST(SoundEffects, AllNamedShortAndClean) {
    const std::vector<SoundEffect> all = RenderSoundEffects();
    std::set<std::string> names;
    for (const SoundEffect& fx : all) {
        SCOPED_TRACE(fx.name);
        names.insert(fx.name);
        const double seconds = static_cast<double>(fx.audio.Frames()) / SAMPLE_RATE;
        EXPECT_LE(seconds, fx.name == "newbest" ? 1.5 : 1.0);
        EXPECT_LE(fx.audio.Peak(), 0.75f);
        EXPECT_GE(fx.audio.Peak(), 0.3f);
        // It sounds at once: the first 10 ms are not silent.
        float early = 0.0f;
        for (size_t i = 0; i < SAMPLE_RATE / 100; ++i) early = std::max(early, std::fabs(fx.audio.left[i]));
        EXPECT_GT(early, 0.01f);
        EXPECT_LT(std::fabs(fx.audio.left.back()), 1e-3f) << "ends without a click";
    }
    EXPECT_EQ(names, SOUND_NAMES);
}

// The files the build wrote: checked where the build put them, skipped when it has not run.
TEST(GeneratedFiles, CatalogueDecodesUnderFullScaleAndMatchesItsGroundTruth) {
    const fs::path bin = SONGSYNTH_OUTPUT_DIR;
    // The index stands for the whole output: once it exists, a missing song or sound is a failure,
    // not a skip.
    if (!fs::exists(bin / "songs" / "index.json")) GTEST_SKIP() << "songs not generated in " << bin;
    const fs::path songs = bin / "songs";
    const nlohmann::json index = nlohmann::json::parse(std::ifstream(songs / "index.json"));
    const std::vector<SongDef> catalogue = Catalogue();
    // Asserted because the loop indexes both lists by the same i; their order must match as well.
    ASSERT_EQ(index.size(), catalogue.size());
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const std::string id = index[i];
        SCOPED_TRACE(id);
        EXPECT_EQ(id, catalogue[i].id);
        const nlohmann::json truth = nlohmann::json::parse(std::ifstream(songs / (id + ".json")));
        const Decoded d = Decode(songs / (id + ".ogg"));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.info.samplerate, 48000);
        EXPECT_EQ(d.info.channels, 2);
        EXPECT_NEAR(static_cast<double>(d.info.frames) / 48000.0, truth["duration"].get<double>(), 1e-3);
        // Lossy coding can raise peaks above those of the audio that went in, so the decoded
        // samples are measured.
        EXPECT_LT(Peak(d.samples), 0.9f) << "decoding never clips";
        for (const char* kind : {"kick", "snare", "hat"}) {
            const std::vector<double> t = truth[kind];
            EXPECT_TRUE(std::is_sorted(t.begin(), t.end())) << kind;
            EXPECT_FALSE(t.empty()) << kind;
            // EXPECT_FALSE lets the test go on, and back() on an empty vector is undefined.
            if (!t.empty()) {
                EXPECT_LT(t.back(), truth["duration"].get<double>()) << kind;
            }
        }
    }
    for (const std::string& name : SOUND_NAMES) {
        SF_INFO info{};
        SNDFILE* f = sf_open((bin / "sounds" / (name + ".wav")).c_str(), SFM_READ, &info);
        // Asserted, not expected, so that sf_close is not reached with a null handle.
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(info.samplerate, 48000) << name;
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16) << name;
        sf_close(f);
    }
}

}  // namespace
}  // namespace songsynth
