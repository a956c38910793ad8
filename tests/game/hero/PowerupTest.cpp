/*
 * Checks which power-up a request yields and what happens when a hero picks one up. The generator
 * gives one ordinary power-up per chunk, tracked by last_count against BlockChunk::COUNT, and at
 * most one collection item, a song or a skin, while flag_collection is set. Tests fill the song
 * and skin catalogues, set the count and the flag, and then ask. The pickup tests take instances
 * of the templates by calling the trigger handler with the first hero's collider.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/frontend/CatalogueRules.h"
#include "game/frontend/SkinsManager.h"
#include "game/frontend/SongsManager.h"
#include "game/hero/HeroMagnet.h"
#include "game/hero/HeroShield.h"
#include "game/hero/Powerup.h"
#include "game/hero/PowerupGenerator.h"
#include "game/hero/PowerupPickEffect.h"
#include "tests/game/hazards/HazardFixture.h"

namespace game {
namespace {

using platform::GameObject;

class PowerupTest : public ::testing::Test, protected testing_support::HazardFixture {
protected:
    PowerupGenerator& Gen() { return *PowerupGenerator::instance(); }
    // Catalogues with `unlocked` of `total` entries unlocked.
    void Catalogues(int songsUnlocked, int songsTotal, int skinsUnlocked, int skinsTotal) {
        // The managers are created on the first call and reused, since tests call this once per
        // case.
        if (!songs) songs = &host.scene().CreateObject("SongsManager").AddComponent<SongsManager>();
        if (!skins) skins = &host.scene().CreateObject("SkinsManager").AddComponent<SkinsManager>();
        // Replaces the whole list, so nothing unlocked in an earlier case stays unlocked. The
        // unlocked count must not exceed the total, or the loop below writes past the end.
        songs->songs.assign(static_cast<size_t>(songsTotal), SongDTO{});
        for (int i = 0; i < songsUnlocked; ++i) songs->songs[static_cast<size_t>(i)].unlocked = true;
        skins->skins.assign(static_cast<size_t>(skinsTotal), SkinDTO{});
        for (int i = 0; i < skinsUnlocked; ++i) skins->skins[static_cast<size_t>(i)].unlocked = true;
        for (size_t i = 0; i < songs->songs.size(); ++i) songs->songs[i].name = "song" + std::to_string(i);
        for (size_t i = 0; i < skins->skins.size(); ++i) skins->skins[i].name = "skin" + std::to_string(i);
        // The unlock weights, as the catalogues work them out at start.
        catalogue::ReadUnlocks(songs->songs, SongsManager::kUnlockPrefix);
        catalogue::ReadUnlocks(skins->skins, SkinsManager::kUnlockPrefix);
    }
    // Asks as a circling spikle of a new chunk would; returns the kind given, or -1.
    int Ask() {
        // Makes the current chunk look new, so an ordinary power-up is available on every call and
        // -1 does not come from an earlier request.
        Gen().last_count = BlockChunk::COUNT - 1;
        GameObject* o = Gen().GetPowerup();
        if (!o) return -1;
        int kind = static_cast<int>(o->GetComponent<Powerup>()->type);
        // The kind is read before this. Destroying the item keeps repeated requests from filling
        // the scene.
        platform::Destroy(*o);
        return kind;
    }
    // Relies on the order of the enum: the ordinary kinds run up to Freeze, and Song and Skin must
    // come after it or they would pass as ordinary. The -1 of an empty request fails too.
    static bool Ordinary(int kind) { return kind >= 0 && kind <= static_cast<int>(TypePowerup::Freeze); }
    SongsManager* songs = nullptr;
    SkinsManager* skins = nullptr;
};

constexpr int kSong = static_cast<int>(TypePowerup::Song);
constexpr int kSkin = static_cast<int>(TypePowerup::Skin);

TEST_F(PowerupTest, GetCollectionCases) {
    struct Case {
        const char* name;
        int count, songsUnlocked, skinsUnlocked;  // of 3 each
        bool flag;
        int expect;  // the first request's collection kind, which uses the flag up; -1 none
    } cases[] = {
        {"below COUNT 5 nothing is collected", 4, 1, 1, true, -1},
        {"one song unlocked: a song at COUNT 5, no draw", 5, 1, 1, true, kSong},
        {"one skin unlocked and more songs: a skin", 5, 2, 1, true, kSkin},
        {"the flag already used", 5, 1, 1, false, -1},
        {"no chance yet at COUNT 5", 5, 2, 2, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catalogues(c.songsUnlocked, 3, c.skinsUnlocked, 3);
        BlockChunk::COUNT = c.count;
        // Set anew for each case, because a case that collects something clears it.
        Gen().flag_collection = c.flag;
        int kind = Ask();
        if (c.expect >= 0) {
            EXPECT_EQ(kind, c.expect);
            EXPECT_FALSE(Gen().flag_collection);
        } else {
            EXPECT_TRUE(Ordinary(kind)) << kind << ": no collection, so an ordinary one";
            // A request that collects nothing must leave the flag as it was, so a later chunk can
            // still try.
            EXPECT_EQ(Gen().flag_collection, c.flag);
        }
    }
}

// From COUNT 35 the draw succeeds with chance 0.45; it is made once per scene load, and what it
// gives depends on what is left to unlock (nothing left: an ordinary power-up instead).
TEST_F(PowerupTest, ACollectionDrawIsMadeOncePerLoad) {
    struct Case {
        int songsUnlocked, skinsUnlocked;  // of 3 each
        std::set<int> collected;           // what the successful draw may give
    } cases[] = {
        {2, 3, {kSong}},
        {3, 2, {kSkin}},
        {2, 2, {kSong, kSkin}},
        {3, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.songsUnlocked) + " songs, " + std::to_string(c.skinsUnlocked) +
                     " skins");
        Catalogues(c.songsUnlocked, 3, c.skinsUnlocked, 3);
        BlockChunk::COUNT = 40;
        Gen().flag_collection = true;
        int asked = 0, kind = -1;
        // At 0.45 a try, 200 failures in a row have a chance of about 1 in 10^52, so the limit
        // only stops a generator that never succeeds.
        while (Gen().flag_collection && asked < 200) {
            kind = Ask();
            ++asked;
            if (Gen().flag_collection) {
                EXPECT_TRUE(Ordinary(kind)) << kind;
            }
        }
        ASSERT_FALSE(Gen().flag_collection) << "the draw succeeded within " << asked << " requests";
        // With everything unlocked the successful draw still uses up the flag but yields an
        // ordinary power-up.
        if (c.collected.empty()) {
            EXPECT_TRUE(Ordinary(kind)) << kind;
        } else {
            EXPECT_TRUE(c.collected.count(kind)) << kind;
        }
        for (int i = 0; i < 20; ++i) EXPECT_TRUE(Ordinary(Ask())) << "never a second collection";
    }
}

// One ordinary power-up per chunk: the first spikle asked gets it, a later one of the same
// chunk gets none, and a collection given to one does not use the chunk's ordinary one up.
TEST_F(PowerupTest, OneOrdinaryPowerupPerChunk) {
    Catalogues(1, 3, 1, 3);
    BlockChunk::COUNT = 3;
    // One behind COUNT, so this counts as a new chunk. COUNT 3 is also too low for a collection,
    // which leaves the flag for the second half.
    Gen().last_count = 2;
    GameObject* first = Gen().GetPowerup();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Gen().GetPowerup(), nullptr);
    BlockChunk::COUNT = 5;
    GameObject* collected = Gen().GetPowerup();
    ASSERT_NE(collected, nullptr);
    EXPECT_EQ(collected->GetComponent<Powerup>()->type, TypePowerup::Song);
    // This is the second half of the test's claim: the song left last_count alone, so chunk 5
    // still has its ordinary power-up to give.
    GameObject* ordinary = Gen().GetPowerup();
    ASSERT_NE(ordinary, nullptr);
    EXPECT_NE(ordinary->GetComponent<Powerup>()->type, TypePowerup::Song);
    // The item comes back at the origin without a parent; placing it is up to whoever asked.
    EXPECT_EQ(ordinary->transform().position(), (platform::Vec3{0, 0, 0}));
    EXPECT_EQ(ordinary->transform().parent(), nullptr);
}

class PickupTest : public PowerupTest {
protected:
    Powerup& Item(TypePowerup type) {
        // Searches the ordinary templates only; song and skin items are in Gen().collection. The
        // copy stands at x 400, away from the hero, so that it is Take that picks it up.
        for (const auto& t : Gen().powerups)
            if (t->GetComponent<Powerup>()->type == type)
                return *platform::Instantiate(*t, {400, 0, 0}, 0, &chunk->transform())
                            .GetComponent<Powerup>();
        throw std::runtime_error("no such power-up");
    }
    void Take(Powerup& p) { p.OnTriggerEnter2D(*FirstHero().c_collider); }
};

TEST_F(PickupTest, TakenOnceLeavesAFadingRingAndGoes) {
    Powerup& p = Item(TypePowerup::Shield);
    platform::Ref<GameObject> item(&p.gameObject());
    Frames(1);
    Take(p);
    Take(p);  // a second touch in the same step gets nothing
    EXPECT_TRUE(FirstHero().hero_shield->_isUp);
    EXPECT_EQ(Count("powerup_taken"), 1);
    Frames(1);
    auto rings = host.scene().FindAll<PowerupPickEffect>();
    ASSERT_EQ(rings.size(), 1u);
    platform::Ref<GameObject> ring(&rings[0]->gameObject());
    EXPECT_EQ(ring->transform().parent(), &chunk->transform());
    EXPECT_FALSE(item) << "the item goes on its next frame";
    Frames(30);
    EXPECT_GT(ring->transform().localScale().x, 10);
    // By now 63 frames have passed since the pickup, a little over a second.
    Frames(32);
    EXPECT_FALSE(ring) << "gone when its fade ends";
}

TEST_F(PickupTest, ADeadHeroTakesNothing) {
    Powerup& p = Item(TypePowerup::Freeze);
    FirstHero().TakeHit(true);
    Take(p);
    // The item is still there to be taken, and the hazards run at full speed.
    EXPECT_FALSE(p.isDead());
    EXPECT_EQ(tm->enemyTimeScale(), 1);
}

// A second freeze taken 5 s into the first holds the hazards until 8 s after the second.
TEST_F(PickupTest, FreezeTakenAgainRestartsItsEightSeconds) {
    Take(Item(TypePowerup::Freeze));
    EXPECT_EQ(tm->enemyTimeScale(), 0);
    Seconds(5);
    Take(Item(TypePowerup::Freeze));
    // Now 12.5 s after the first freeze, which alone would have ended at 8 s. The second was taken
    // at 5 s and lasts until 13 s.
    Seconds(7.5f);
    EXPECT_EQ(tm->enemyTimeScale(), 0);
    // Brings the time to 13.5 s, past the end of the second freeze.
    Seconds(1);
    EXPECT_EQ(tm->enemyTimeScale(), 1);
    EXPECT_EQ(Count("freeze"), 2);
}

TEST_F(PickupTest, SongAndSkinPowerupsUnlockAnEntryEach) {
    Catalogues(1, 3, 1, 3);
    auto unlocked = [](const auto& entries) {
        int n = 0;
        for (const auto& e : entries) n += e.unlocked ? 1 : 0;
        return n;
    };
    // The number is the item's index in the collection, where the order is the reverse of this
    // loop's.
    for (auto [type, i] : {std::pair{TypePowerup::Song, 1}, {TypePowerup::Skin, 0}}) {
        GameObject& t = *Gen().collection[static_cast<size_t>(i)];
        ASSERT_EQ(t.GetComponent<Powerup>()->type, type)
            << "the collection holds the skin first, then the song";
        Take(*platform::Instantiate(t, {400, 0, 0}, 0, &chunk->transform()).GetComponent<Powerup>());
    }
    // Each catalogue started with one of three unlocked, so each item must have added exactly one,
    // and to its own list.
    EXPECT_EQ(unlocked(songs->songs), 2);
    EXPECT_EQ(unlocked(skins->skins), 2);
}

TEST_F(PickupTest, MagnetTurnsTheHeroesMagnetsOn) {
    Take(Item(TypePowerup::Magnet));
    EXPECT_TRUE(FirstHero().hero_magnet->_isUp);
}

}  // namespace
}  // namespace game
