#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/frontend/CatalogueRules.h"
#include "game/frontend/SkinsManager.h"
#include "game/frontend/SongsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"

namespace game {
namespace {

SongDTO Song(const std::string& name, int stars, bool unlocked) {
    SongDTO s;
    s.name = name;
    s.title = name;
    s.stars = stars;
    s.unlocked = unlocked;
    return s;
}

// One song unlocked in the scene data, then locked songs of one, two and three stars: weights
// 0, 0.3, 0.2 and 0.1.
std::vector<SongDTO> Ladder() {
    return {Song("a", 1, true), Song("b", 1, false), Song("c", 2, false), Song("d", 3, false)};
}

// A host with its own preference file, and the song catalogue made the way a scene makes it.
struct CatalogueHost {
    std::filesystem::path file;
    platform::Host host;
    explicit CatalogueHost(const std::filesystem::path& prefs, uint32_t seed = 1)
        : file(prefs), host(platform::HostConfig{60, seed, prefs}) {
        host.trace().KeepInMemory(true);
    }
    SongsManager& Songs(std::vector<SongDTO> songs) {
        platform::GameObject& o = host.scene().CreateObject("SongsManager");
        o.SetActive(false);  // entries first, as the scene data sets them before creation
        auto& m = o.AddComponent<SongsManager>();
        m.songs = std::move(songs);
        o.SetActive(true);
        return m;
    }
    std::vector<std::string> Events(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& e : host.trace().events())
            if (e["event"] == kind)
                out.push_back(e["kind"].get<std::string>() + ":" + e["name"].get<std::string>());
        return out;
    }
};

std::filesystem::path TempPrefs(const std::string& name) {
    auto p = std::filesystem::temp_directory_path() /
             ("ticles-catalogue-" + name + "-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(p);
    return p;
}

TEST(CatalogueRules, WeightedWalkTakesTheFirstEntryWhoseWeightCoversTheDraw) {
    platform::Host host;
    std::vector<SongDTO> songs = Ladder();
    catalogue::ReadUnlocks(songs, "ul-song-");
    struct Case {
        float r;
        int expect;
    };
    // r = 0 takes the already unlocked first song (0 <= its weight 0); past the total the walk
    // runs out and takes the last entry.
    for (Case c :
         {Case{0, 0}, {0.001f, 1}, {0.3f, 1}, {0.301f, 2}, {0.5f, 2}, {0.501f, 3}, {0.6f, 3}, {0.9f, 3}})
        EXPECT_EQ(catalogue::PickWeighted(songs, c.r), c.expect) << "r = " << c.r;
    EXPECT_NEAR(catalogue::TotalWeight(songs), 0.6f, 1e-6f);

    // A locked four-star entry weighs nothing: first in the list it comes up only at r = 0.
    std::vector<SongDTO> rare = {Song("x", 4, false), Song("y", 1, false)};
    catalogue::ReadUnlocks(rare, "ul-song-");
    EXPECT_EQ(rare[0].freq, 0);
    EXPECT_EQ(catalogue::PickWeighted(rare, 0), 0);
    EXPECT_EQ(catalogue::PickWeighted(rare, 0.01f), 1);
    EXPECT_EQ(catalogue::PickWeighted(std::vector<SongDTO>{}, 0), -1);
}

TEST(CatalogueRules, UnlocksFollowTheWeightsOverManyDraws) {
    platform::Host host(platform::HostConfig{60, 1234});
    std::vector<SongDTO> songs = Ladder();
    catalogue::ReadUnlocks(songs, "ul-song-");
    // Draws without unlocking, so every draw sees the same weights.
    std::vector<int> counts(songs.size(), 0);
    const int n = 30000;
    for (int i = 0; i < n; ++i)
        ++counts[static_cast<size_t>(catalogue::PickWeighted(songs, platform::Random::Range(0.0f, 0.6f)))];
    EXPECT_EQ(counts[0], 0);  // r = 0 exactly essentially never comes up
    EXPECT_NEAR(counts[1] / double(n), 0.5, 0.015);
    EXPECT_NEAR(counts[2] / double(n), 1 / 3.0, 0.015);
    EXPECT_NEAR(counts[3] / double(n), 1 / 6.0, 0.015);

    // Unlocking for real takes every locked song exactly once, then falls back to the first.
    std::vector<SongDTO> real = Ladder();
    catalogue::ReadUnlocks(real, "ul-song-");
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) order.push_back(catalogue::Unlock(real, "ul-song-", "song"));
    std::vector<int> firstThree(order.begin(), order.begin() + 3);
    std::sort(firstThree.begin(), firstThree.end());
    EXPECT_EQ(firstThree, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(order[3], 0);
    EXPECT_TRUE(catalogue::IsComplete(real));
}

TEST(SongsManager, DiscoverSongStoresTheUnlockAndTheSelection) {
    auto file = TempPrefs("discover");
    std::string chosen;
    {
        CatalogueHost h(file);
        SongsManager& songs = h.Songs(Ladder());
        int saves = h.host.prefs().saveCount();
        songs.DiscoverSong();
        ASSERT_EQ(h.Events("unlock").size(), 1u);
        chosen = h.Events("unlock")[0].substr(5);
        EXPECT_NE(chosen, "a");
        EXPECT_EQ(songs.selectedSong, chosen);
        EXPECT_EQ(h.Events("select"), std::vector<std::string>{"song:" + chosen});
        EXPECT_EQ(h.host.prefs().saveCount(), saves + 1);
        EXPECT_TRUE(songs.songs[static_cast<size_t>(songs.FindIndex(chosen))].unlocked);
        EXPECT_EQ(songs.songs[static_cast<size_t>(songs.FindIndex(chosen))].freq, 0);
    }
    // A new process reads both keys back from the file.
    CatalogueHost again(file);
    EXPECT_EQ(again.host.prefs().GetInt("ul-song-" + chosen), 1);
    SongsManager& songs = again.Songs(Ladder());
    EXPECT_EQ(songs.selectedSong, chosen);
    EXPECT_EQ(songs.GetSelectedSong()->name, chosen);
    EXPECT_TRUE(songs.songs[static_cast<size_t>(songs.FindIndex(chosen))].unlocked);
    std::filesystem::remove(file);
}

TEST(SongsManager, SelectionTakesOnlyUnlockedEntriesThatExist) {
    auto file = TempPrefs("select");
    CatalogueHost h(file);
    SongsManager& songs = h.Songs(Ladder());
    // "default" names no song: the first one stands in, locked or not.
    EXPECT_EQ(songs.selectedSong, "default");
    EXPECT_EQ(songs.GetSelectedIndex(), 0);
    int saves = h.host.prefs().saveCount();
    for (int i : {1, 4, 99}) songs.SetSelectedIndex(i);  // locked, one past the end, far beyond
    EXPECT_EQ(songs.selectedSong, "default");
    EXPECT_EQ(h.host.prefs().saveCount(), saves);
    EXPECT_FALSE(h.host.prefs().HasKey("selectedSong"));
    EXPECT_EQ(songs.FindSong(4), nullptr);
    songs.SetSelectedIndex(0);
    EXPECT_EQ(h.host.prefs().GetString("selectedSong"), "a");
    EXPECT_EQ(h.host.prefs().saveCount(), saves + 1);
    std::filesystem::remove(file);
}

TEST(Catalogues, NewbieAndComplete) {
    platform::Host host;
    struct Case {
        std::vector<bool> unlocked;
        bool newbie, complete;
    };
    for (const Case& c : {Case{{}, false, true}, Case{{false, false}, false, false},
                          Case{{true, false}, true, false}, Case{{true, true, false}, false, false},
                          Case{{true}, true, true}, Case{{true, true}, false, true}}) {
        std::vector<SkinDTO> skins;
        for (bool u : c.unlocked) {
            SkinDTO s;
            s.name = "s" + std::to_string(skins.size());
            s.unlocked = u;
            skins.push_back(s);
        }
        platform::GameObject& o = host.scene().CreateObject("SkinsManager");
        o.SetActive(false);
        auto& m = o.AddComponent<SkinsManager>();
        m.skins = skins;
        EXPECT_EQ(m.IsNewbie(), c.newbie) << c.unlocked.size() << " entries";
        EXPECT_EQ(m.IsComplete(), c.complete) << c.unlocked.size() << " entries";
        platform::Destroy(o);
    }
}

}  // namespace
}  // namespace game
