// The art cache: pictures read back from the file are the pictures drawn, and a file that is
// damaged, foreign or of another density is drawn anew and replaced, never trusted.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "scene/art/Art.h"
#include "scene/art/ArtCache.h"
#include "scene/art/ArtHazards.h"

namespace {

namespace fs = std::filesystem;
using platform::Color32;
using platform::Texture;
using scene::Art;
using scene::art::ArtCache;

constexpr float kDensity = 720.0f / 640.0f;
constexpr float kOther = 1080.0f / 640.0f;

// Points the cache at a folder of the test's own for its duration.
class ArtCacheTest : public testing::Test {
protected:
    void SetUp() override {
        const char* before = std::getenv("TICLES_CACHE_DIR");
        saved_ = before ? before : "off";
        dir_ = fs::temp_directory_path() / ("ticles-art-cache-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        setenv("TICLES_CACHE_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        ArtCache::Save();
        setenv("TICLES_CACHE_DIR", saved_.c_str(), 1);
        ArtCache::Open(kDensity);  // the folder is gone: nothing more is written there
        fs::remove_all(dir_);
        Art::Prepare(kDensity);
    }
    // Every picture of the art registry and the hazards at `ppu`, drawn or read anew.
    static std::vector<std::vector<Color32>> Pictures(float ppu) {
        Art::Prepare(ppu == kDensity ? kOther : kDensity);  // Prepare draws only for a new density
        Art::Prepare(ppu);
        const Art& a = Art::Get();
        std::vector<std::shared_ptr<platform::Sprite>> sprites = {
            a.blockTile(),         a.floorSpike(false),  a.floorSpike(true),
            a.ceilingSpike(false), a.ceilingSpike(true), a.goalLine(),
            a.backgroundTile(),    a.backgroundFringe(), a.glow()};
        for (int i = 0; i < a.ballCount(); ++i) sprites.push_back(a.ball(i));
        for (int i = 0; i < a.particleCount(); ++i) sprites.push_back(a.particle(i));
        const scene::HazardArt& h = scene::HazardLook();
        for (auto& s :
             {h.spikle, h.trollBall, h.cross, h.blackHole, h.magnet, h.shield, h.freeze, h.song, h.skin})
            sprites.push_back(s);
        std::vector<std::vector<Color32>> out;
        for (auto& s : sprites) out.push_back(s->texture()->pixels());
        out.push_back(a.pathTexture()->pixels());
        return out;
    }
    fs::path dir_;
    std::string saved_;
};

TEST_F(ArtCacheTest, PicturesReadFromTheFileAreThePicturesDrawn) {
    setenv("TICLES_CACHE_DIR", "off", 1);
    const auto fresh = Pictures(kDensity);
    setenv("TICLES_CACHE_DIR", dir_.c_str(), 1);
    const auto firstRun = Pictures(kDensity);  // an empty folder: drawn, then written
    EXPECT_GT(ArtCache::stats().drawn, 10u);
    ArtCache::Save();
    ASSERT_TRUE(fs::exists(ArtCache::FileFor(dir_, kDensity)));
    const auto cached = Pictures(kDensity);
    EXPECT_EQ(ArtCache::stats().drawn, 0u);
    EXPECT_GT(ArtCache::stats().hits, 10u);
    ASSERT_EQ(cached.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_TRUE(firstRun[i] == fresh[i]) << "picture " << i;
        EXPECT_TRUE(cached[i] == fresh[i]) << "picture " << i;
    }
}

// A picture drawn by a counted drawing, through the cache.
struct Counted {
    int draws = 0;
    std::shared_ptr<Texture> Get(const std::string& key) {
        return ArtCache::Get(key, [this] {
            ++draws;
            auto t = Texture::Create(5, 3);
            for (int i = 0; i < 15; ++i) t->mutablePixels()[static_cast<size_t>(i)] = {uint8_t(i), 7, 9, 255};
            return t;
        });
    }
};

TEST_F(ArtCacheTest, ADamagedForeignOrStaleFileIsDrawnAnewAndReplaced) {
    const fs::path file = ArtCache::FileFor(dir_, kDensity);
    auto writeGood = [&] {
        fs::remove_all(dir_);
        ArtCache::Open(kDensity);
        Counted c;
        c.Get("dot");
        ArtCache::Save();
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string good = writeGood();
    ASSERT_GT(good.size(), 60u);
    auto flip = [&](size_t at) {
        std::string s = good;
        s[at] = static_cast<char>(s[at] ^ 0x40);
        return s;
    };
    // The file for the other density, renamed to this one's: intact, but not of this density.
    Counted other;
    ArtCache::Open(kOther);
    other.Get("dot");
    ArtCache::Save();
    std::string otherDensity;
    {
        std::ifstream in(ArtCache::FileFor(dir_, kOther), std::ios::binary);
        otherDensity.assign(std::istreambuf_iterator<char>(in), {});
    }
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"empty", ""},
                 {"cut in the header", good.substr(0, 20)},
                 {"cut in the pixels", good.substr(0, good.size() - 4)},
                 {"one byte more", good + "x"},
                 {"another magic", flip(0)},
                 {"another format", flip(8)},
                 {"a header byte", flip(30)},
                 {"a pixel byte", flip(good.size() - 10)},
                 {"another density", otherDensity},
                 {"not an art cache", "{\"best\": 3}\n"}};
    for (const auto& c : cases) {
        writeGood();
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        ArtCache::Open(kDensity);
        Counted drawn;
        auto t = drawn.Get("dot");
        EXPECT_EQ(drawn.draws, 1) << c.what;
        ASSERT_TRUE(t) << c.what;
        EXPECT_EQ(t->GetPixel(4, 2).r, 14) << c.what;
        ArtCache::Save();
        // Replaced: the next run reads it.
        ArtCache::Open(kDensity);
        Counted again;
        again.Get("dot");
        EXPECT_EQ(again.draws, 0) << c.what;
    }
    // Pixels are read when asked for: a file damaged in place after its header was read is
    // caught then, and the picture drawn anew.
    writeGood();
    ArtCache::Open(kDensity);
    {
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(good.size() - 10));
        out.put(static_cast<char>(good[good.size() - 10] ^ 0x40));
    }
    Counted late;
    auto t = late.Get("dot");
    EXPECT_EQ(late.draws, 1);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetPixel(4, 2).r, 14);
    ArtCache::Save();
    ArtCache::Open(kDensity);
    Counted afterLate;
    afterLate.Get("dot");
    EXPECT_EQ(afterLate.draws, 0);
    // A folder where the file should be is passed over, and left alone.
    fs::remove_all(dir_);
    fs::create_directories(file);
    ArtCache::Open(kDensity);
    Counted drawn;
    drawn.Get("dot");
    EXPECT_EQ(drawn.draws, 1);
    ArtCache::Save();
    EXPECT_TRUE(fs::is_directory(file));
    fs::remove_all(file);
}

TEST_F(ArtCacheTest, OffOrNoHomeMeansNoFile) {
    setenv("TICLES_CACHE_DIR", "off", 1);
    EXPECT_TRUE(ArtCache::Folder().empty());
    ArtCache::Open(kDensity);
    Counted c;
    c.Get("dot");
    c.Get("dot");
    EXPECT_EQ(c.draws, 2);
    ArtCache::Save();
    EXPECT_FALSE(fs::exists(dir_));
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    const std::string xdgWas = xdg ? xdg : "", homeWas = home ? home : "";
    unsetenv("TICLES_CACHE_DIR");
    setenv("XDG_CACHE_HOME", "/somewhere", 1);
    EXPECT_EQ(ArtCache::Folder(), fs::path("/somewhere/ticles"));
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(ArtCache::Folder(), fs::path("/home/player/.cache/ticles"));
    if (xdg) setenv("XDG_CACHE_HOME", xdgWas.c_str(), 1);
    if (home) setenv("HOME", homeWas.c_str(), 1);
}

}  // namespace
