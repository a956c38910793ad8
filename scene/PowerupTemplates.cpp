/*
 * Builds the scene side of the power-ups: one template for the ring shown on a pick, five pick-up
 * templates that share that ring, and the generator object that holds pointers to them in two
 * lists. The ring is made first because each pick-up takes a reference to it. The state section
 * looks up the current scene and the generator on each call, so it holds no pointer across a scene
 * load.
 */
#include "scene/PowerupTemplates.h"

#include <nlohmann/json.hpp>

#include "game/hazards/Circle.h"
#include "game/hero/Powerup.h"
#include "game/hero/PowerupGenerator.h"
#include "game/hero/PowerupPickEffect.h"
#include "platform/core/Host.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/SongSet.h"
#include "scene/Tuning.h"
#include "scene/art/ArtHazards.h"

namespace scene {

namespace {

using game::TypePowerup;
using platform::GameObject;

GameObject& PickRing(platform::Scene& s) {
    GameObject& t = s.CreateTemplate("pick_ring");
    auto& lr = t.AddComponent<platform::LineRenderer>();
    // The points are relative to the object, so the ring appears wherever its copy is placed
    // rather than around the world's origin.
    lr.useWorldSpace = false;
    lr.SetWidth(6);
    auto& c = t.AddComponent<game::Circle>();
    c.segments = 36;
    c.sortingLayer = "Effects";
    c.xradius = c.yradius = 8;  // 120 once grown fifteenfold
    t.AddComponent<game::PowerupPickEffect>();
    return t;
}

GameObject& Pickup(platform::Scene& s, const char* name, TypePowerup type,
                   std::shared_ptr<platform::Sprite> look, GameObject& ring) {
    GameObject& t = s.CreateTemplate(name);
    t.AddComponent<platform::CircleCollider2D>(tuning::kPowerupRadius).SetIsTrigger(true);
    auto& sr = t.AddComponent<platform::SpriteRenderer>();
    sr.sprite = std::move(look);
    sr.sortingLayerName = "Items";
    sr.sortingOrder = 1;
    auto& p = t.AddComponent<game::Powerup>();
    p.type = type;
    p.sound_pick = Sound("powerup");
    p.pick_effect.Reset(&ring);
    return t;
}

}  // namespace

void BuildPowerups(platform::Scene& s) {
    const HazardArt& art = HazardLook();
    GameObject& ring = PickRing(s);
    GameObject& gen = s.CreateObject("PowerupGenerator");
    auto& g = gen.AddComponent<game::PowerupGenerator>();
    g.powerups = {&Pickup(s, "powerup_magnet", TypePowerup::Magnet, art.magnet, ring),
                  &Pickup(s, "powerup_shield", TypePowerup::Shield, art.shield, ring),
                  &Pickup(s, "powerup_freeze", TypePowerup::Freeze, art.freeze, ring)};
    // Order counts: the skin is at index 0 and the song at index 1, so swapping them changes what
    // an index picks.
    g.collection = {&Pickup(s, "powerup_skin", TypePowerup::Skin, art.skin, ring),
                    &Pickup(s, "powerup_song", TypePowerup::Song, art.song, ring)};
}

void InstallPowerupState(platform::Host& host) {
    host.SetStateSection("powerups", [] {
        const platform::Scene& s = platform::Host::Current().scene();
        int alive = 0;
        // A dead power-up can still be found in the scene, so it adds 0: three found with one dead
        // gives 2.
        for (const game::Powerup* p : s.FindAll<game::Powerup>()) alive += p->isDead() ? 0 : 1;
        game::PowerupGenerator* g = game::PowerupGenerator::instance();
        // Without a generator both fields are null, which a reader can tell from a real 0 or
        // false.
        return nlohmann::json{{"alive", alive},
                              {"last_count", g ? nlohmann::json(g->last_count) : nlohmann::json()},
                              {"flag_collection", g ? nlohmann::json(g->flag_collection) : nlohmann::json()}};
    });
}

}  // namespace scene
