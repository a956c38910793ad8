#include <gtest/gtest.h>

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
    // A song catalogue with `unlocked` of `total` songs unlocked (none: no catalogue at all).
    void Songs(int unlocked, int total) {
        if (!songs) songs = &host.scene().CreateObject("SongsManager").AddComponent<SongsManager>();
        songs->songs.assign(static_cast<size_t>(total), SongDTO{});
        for (int i = 0; i < unlocked; ++i) songs->songs[static_cast<size_t>(i)].unlocked = true;
    }
    // Asks as a circling spikle of a new chunk would; returns the kind given, or -1.
    int Ask() {
        Gen().last_count = BlockChunk::COUNT - 1;
        GameObject* o = Gen().GetPowerup();
        if (!o) return -1;
        int kind = static_cast<int>(o->GetComponent<Powerup>()->type);
        platform::Destroy(*o);
        return kind;
    }
    static bool Ordinary(int kind) { return kind >= 0 && kind <= static_cast<int>(TypePowerup::Freeze); }
    SongsManager* songs = nullptr;
};

TEST_F(PowerupTest, GetCollectionCases) {
    const int song = static_cast<int>(TypePowerup::Song);
    struct Case {
        const char* name;
        int count, unlocked, total;
        bool flag;
        bool expectSong;  // the first request gives the song power-up and uses the flag up
    } cases[] = {
        {"below COUNT 5 nothing is collected", 4, 1, 3, true, false},
        {"one song unlocked: a song at COUNT 5, no draw", 5, 1, 3, true, true},
        {"the flag already used", 5, 1, 3, false, false},
        {"no chance yet at COUNT 5", 5, 2, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Songs(c.unlocked, c.total);
        BlockChunk::COUNT = c.count;
        Gen().flag_collection = c.flag;
        int kind = Ask();
        if (c.expectSong) {
            EXPECT_EQ(kind, song);
            EXPECT_FALSE(Gen().flag_collection);
        } else {
            EXPECT_TRUE(Ordinary(kind)) << kind << ": no collection, so an ordinary one";
            EXPECT_EQ(Gen().flag_collection, c.flag);
        }
    }
}

// From COUNT 35 the draw succeeds with chance 0.45; it is made once per scene load.
TEST_F(PowerupTest, ACollectionDrawIsMadeOncePerLoadEvenWhenEverythingIsUnlocked) {
    for (int unlocked : {2, 3}) {
        SCOPED_TRACE(unlocked);
        Songs(unlocked, 3);
        BlockChunk::COUNT = 40;
        Gen().flag_collection = true;
        int asked = 0, songsGiven = 0;
        while (Gen().flag_collection && asked < 200) {
            int kind = Ask();
            ++asked;
            if (!Gen().flag_collection && unlocked == 2) {
                // Every skin counts as unlocked: the collection gives a song.
                EXPECT_EQ(kind, static_cast<int>(TypePowerup::Song));
            } else {
                EXPECT_TRUE(Ordinary(kind)) << kind;
            }
            songsGiven += kind == static_cast<int>(TypePowerup::Song);
        }
        EXPECT_FALSE(Gen().flag_collection) << "the draw succeeded within " << asked << " requests";
        EXPECT_EQ(songsGiven, unlocked == 2 ? 1 : 0);
        for (int i = 0; i < 20; ++i) EXPECT_TRUE(Ordinary(Ask())) << "never a second collection";
    }
}

// One ordinary power-up per chunk: the first spikle asked gets it, a later one of the same
// chunk gets none, and a collection given to one does not use the chunk's ordinary one up.
TEST_F(PowerupTest, OneOrdinaryPowerupPerChunk) {
    Songs(1, 3);
    BlockChunk::COUNT = 3;
    Gen().last_count = 2;
    GameObject* first = Gen().GetPowerup();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Gen().GetPowerup(), nullptr);
    BlockChunk::COUNT = 5;
    GameObject* collected = Gen().GetPowerup();
    ASSERT_NE(collected, nullptr);
    EXPECT_EQ(collected->GetComponent<Powerup>()->type, TypePowerup::Song);
    GameObject* ordinary = Gen().GetPowerup();
    ASSERT_NE(ordinary, nullptr);
    EXPECT_NE(ordinary->GetComponent<Powerup>()->type, TypePowerup::Song);
    EXPECT_EQ(ordinary->transform().position(), (platform::Vec3{0, 0, 0}));
    EXPECT_EQ(ordinary->transform().parent(), nullptr);
}

class PickupTest : public PowerupTest {
protected:
    Powerup& Item(TypePowerup type) {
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
    Frames(32);
    EXPECT_FALSE(ring) << "gone when its fade ends";
}

TEST_F(PickupTest, ADeadHeroTakesNothing) {
    Powerup& p = Item(TypePowerup::Freeze);
    FirstHero().TakeHit(true);
    Take(p);
    EXPECT_FALSE(p.isDead());
    EXPECT_EQ(tm->enemyTimeScale(), 1);
}

// A second freeze taken 5 s into the first holds the hazards until 8 s after the second.
TEST_F(PickupTest, FreezeTakenAgainRestartsItsEightSeconds) {
    Take(Item(TypePowerup::Freeze));
    EXPECT_EQ(tm->enemyTimeScale(), 0);
    Seconds(5);
    Take(Item(TypePowerup::Freeze));
    Seconds(7.5f);
    EXPECT_EQ(tm->enemyTimeScale(), 0);
    Seconds(1);
    EXPECT_EQ(tm->enemyTimeScale(), 1);
    EXPECT_EQ(Count("freeze"), 2);
}

TEST_F(PickupTest, MagnetTurnsTheHeroesMagnetsOn) {
    Take(Item(TypePowerup::Magnet));
    EXPECT_TRUE(FirstHero().hero_magnet->_isUp);
}

}  // namespace
}  // namespace game
