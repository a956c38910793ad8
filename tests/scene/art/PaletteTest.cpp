// The colour language: what ends a ball is pink to red, nothing harmless is, pushers are
// violet. Checked on the palette table and on the drawn pictures themselves, so art that
// bypasses the table is caught too.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scene/art/Art.h"
#include "scene/art/ArtHazards.h"
#include "scene/art/ArtLasers.h"
#include "scene/art/Palette.h"

namespace {

using scene::palette::Role;

TEST(PaletteTest, EverySwatchKeepsToItsRole) {
    for (const auto& s : scene::palette::kSwatches) {
        SCOPED_TRACE(s.what);
        switch (s.role) {
            case Role::Killer:
                EXPECT_TRUE(scene::palette::InKillerFamily(s.color))
                    << "hue " << scene::palette::Hue(s.color);
                break;
            case Role::Pusher:
                EXPECT_TRUE(scene::palette::InPusherFamily(s.color))
                    << "hue " << scene::palette::Hue(s.color);
                break;
            case Role::Harmless:
                EXPECT_FALSE(scene::palette::NearKillerFamily(s.color))
                    << "hue " << scene::palette::Hue(s.color);
                break;
        }
    }
}

TEST(PaletteTest, TheFamiliesTellPinkFromItsNeighbours) {
    using platform::Color;
    using scene::palette::InKillerFamily;
    using scene::palette::NearKillerFamily;
    EXPECT_TRUE(InKillerFamily(Color::Hex(0xff2e7e)));     // the spikes
    EXPECT_TRUE(InKillerFamily(Color::Hex(0xff2030)));     // red
    EXPECT_FALSE(InKillerFamily(Color::Hex(0x62fff0)));    // the old cyan rare spike
    EXPECT_TRUE(NearKillerFamily(Color::Hex(0xff4fd8)));   // the old pink diamond
    EXPECT_TRUE(NearKillerFamily(Color::Hex(0xff9df0)));   // the old skin badge
    EXPECT_FALSE(NearKillerFamily(Color::Hex(0xffc2dc)));  // pale pink edge: too pale to read as a hue
    EXPECT_FALSE(NearKillerFamily(Color::Hex(0x7f8cff)));  // the blocks' neon
}

// Share of a picture's solid, colourful pixels that are in the killers' family.
float KillerShare(const std::shared_ptr<platform::Sprite>& sprite) {
    const auto& px = sprite->texture()->pixels();
    int colourful = 0, killer = 0;
    for (const auto& p : px) {
        if (p.a < 128) continue;
        platform::Color c{p.r / 255.0f, p.g / 255.0f, p.b / 255.0f};
        if (scene::palette::Saturation(c) < scene::palette::kColourful) continue;
        ++colourful;
        if (scene::palette::NearKillerFamily(c)) ++killer;
    }
    return colourful ? static_cast<float>(killer) / static_cast<float>(colourful) : 0;
}

TEST(PaletteTest, DrawnPicturesKeepTheRule) {
    scene::Art::Prepare(720.0f / 640.0f);
    const scene::Art& art = scene::Art::Get();
    const scene::HazardArt& hz = scene::HazardLook();
    const scene::LaserArt& lz = scene::LaserLook();
    struct Case {
        std::string what;
        std::shared_ptr<platform::Sprite> sprite;
        bool kills;
    };
    std::vector<Case> cases = {
        {"floor spike", art.floorSpike(false), true},
        {"rare floor spike", art.floorSpike(true), true},
        {"ceiling spike", art.ceilingSpike(false), true},
        {"rare ceiling spike", art.ceilingSpike(true), true},
        {"spikle", hz.spikle, true},
        {"bullet", lz.bullet, true},
        {"turret", lz.turretBody, true},
        {"goal line", art.goalLine(), false},
        {"magnet", hz.magnet, false},
        {"shield", hz.shield, false},
        {"freeze", hz.freeze, false},
        {"song", hz.song, false},
        {"skin", hz.skin, false},
        {"troll ball", hz.trollBall, false},
        {"cross", hz.cross, false},
        {"goal marker", lz.goalMarker, false},
    };
    for (int i = 0; i < art.particleCount(); ++i)
        cases.push_back({"particle " + std::to_string(i), art.particle(i), false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float share = KillerShare(c.sprite);
        // A little slack for the anti-aliased rims where a warm colour meets a dark fill: their
        // blend drifts towards red. The old pink pick-ups read over 0.5 here.
        if (c.kills)
            EXPECT_GT(share, 0.6f);
        else
            EXPECT_LT(share, 0.1f);
    }
}

}  // namespace
