#include "scene/HeroTemplates.h"

#include "game/hero/Hero.h"
#include "game/hero/HeroMagnet.h"
#include "game/hero/HeroManager.h"
#include "game/hero/HeroShield.h"
#include "platform/core/Host.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PointEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "scene/LevelArt.h"
#include "scene/SongSet.h"
#include "scene/Tuning.h"
#include "scene/art/ArtEffects.h"
#include "scene/art/Palette.h"

namespace scene {

using platform::GameObject;
using platform::LayerMask;

namespace {

// An emitter that only bursts when told (Emit), on the effects layer, fading out as it flies,
// with its own seed so that a burst never shifts the game's random draws.
platform::ParticleSystem& Burst(platform::Scene& s, const char* name, platform::Transform& parent,
                                std::shared_ptr<platform::Sprite> sprite, platform::Color color,
                                uint32_t seed) {
    GameObject& o = s.CreateObject(name, &parent);
    auto& ps = o.AddComponent<platform::ParticleSystem>();
    ps.looping = false;
    ps.playOnAwake = false;
    ps.emissionRate = 0;
    ps.startColor = color;
    ps.colorEnd = {1, 1, 1, 0};
    ps.shapeAngle = 180;
    ps.sortingLayerName = "Effects";
    ps.sprite = std::move(sprite);
    ps.randomSeed = seed;
    return ps;
}

}  // namespace

platform::GameObject& BuildHeroTemplate(platform::Scene& s) {
    const LevelArt art = LevelLook();
    GameObject& t = s.CreateTemplate("Hero");
    t.SetTag("Hero");
    t.SetLayer(LayerMask::NameToLayer("Hero"));

    platform::Rigidbody2DDef def;
    def.mass = tuning::kHeroMass;
    def.drag = tuning::kHeroDrag;
    def.angularDrag = tuning::kHeroAngularDrag;
    t.AddComponent<platform::Rigidbody2D>(def);
    auto& c = t.AddComponent<platform::CircleCollider2D>(tuning::kHeroRadius);
    c.SetSharedMaterial({tuning::kHeroFriction, 0});

    auto& trail = t.AddComponent<platform::TrailRenderer>();
    trail.startColor = art.trailColor;
    trail.endColor = {art.trailColor.r, art.trailColor.g, art.trailColor.b, 0};
    trail.endWidth = 0;

    auto& hero = t.AddComponent<game::Hero>();
    hero.moveForce = tuning::kHeroMoveForce;
    hero.maxSpeed = tuning::kHeroMaxSpeed;
    hero.jumpForce = tuning::kHeroJumpForce;
    hero.sound_dead = Sound("death");
    hero.sound_cross_goal = {Sound("goal1"), Sound("goal2"), Sound("goal3"), Sound("goal4")};

    // The visual is the first child, shaken and punched by the hero; the ball's sprite is on its
    // own child, which a jump squashes.
    GameObject& visual = s.CreateObject("visual", &t.transform());
    GameObject& body = s.CreateObject("body", &visual.transform());
    auto& ball = body.AddComponent<platform::SpriteRenderer>();
    ball.sprite = art.ball;
    ball.sortingLayerName = "Hero";

    GameObject& shield = s.CreateObject("shield", &t.transform());
    // A clear ring a little wider than the ball, in the shield pick-up's colour.
    auto& ring = shield.AddComponent<platform::SpriteRenderer>();
    ring.sprite = EffectLook().ring;
    ring.color = palette::kShield;
    ring.drawMode = platform::SpriteDrawMode::Sliced;
    ring.size = {104, 104};
    ring.sortingLayerName = "Hero";
    ring.sortingOrder = 1;
    shield.AddComponent<game::HeroShield>().sound_shield_down = Sound("shield_down");
    // The ring breaking: shards of it fly out when it takes a hit.
    auto& sp = Burst(s, "shards", shield.transform(), EffectLook().shard, palette::kShield, 11);
    sp.startLifetime = {0.35f, 0.6f};
    sp.startSpeed = {180, 320};
    sp.startSize = {10, 16};
    sp.shapeRadius = 44;
    sp.sizeEnd = 0.4f;

    GameObject& magnet = s.CreateObject("magnet", &t.transform());
    magnet.SetLayer(LayerMask::NameToLayer("Magnet"));
    auto& field = magnet.AddComponent<platform::CircleCollider2D>(tuning::kMagnetRadius);
    field.SetIsTrigger(true);
    auto& pe = magnet.AddComponent<platform::PointEffector2D>();
    pe.forceMagnitude = tuning::kMagnetForce;
    pe.colliderMask = LayerMask::GetMask({"Ticle"});
    magnet.AddComponent<game::HeroMagnet>();
    // Rings that close in on the ball while the field is up: the pull made visible.
    for (int i = 0; i < 2; ++i) {
        GameObject& pull = s.CreateObject("pull", &magnet.transform());
        auto& pr = pull.AddComponent<platform::SpriteRenderer>();
        pr.sprite = EffectLook().thinRing;
        pr.color = palette::Alpha(palette::kMagnet, 0);
        pr.sortingLayerName = "Hero";
        pr.sortingOrder = -2;
    }

    // A death's burst, in the skin's colour (the hero sets it).
    auto& ps = Burst(s, "blood", t.transform(), art.glow, art.bloodColor, 7);
    ps.startLifetime = {0.45f, 1.0f};
    ps.startSpeed = {160, 520};
    ps.startSize = {10, 24};
    ps.gravity = {0, -900};
    ps.sizeEnd = 0.3f;

    // A puff at the ball's foot when it jumps from the floor.
    auto& ds = Burst(s, "dust", t.transform(), art.glow, {1, 1, 1, 0.55f}, 13);
    ds.transform().SetLocalPosition({0, -30, 0});
    ds.startLifetime = {0.25f, 0.45f};
    ds.startSpeed = {40, 110};
    ds.startSize = {12, 22};
    ds.direction = {0, 1};
    ds.shapeAngle = 80;
    ds.shapeRadius = 14;
    ds.gravity = {0, -200};
    ds.sizeEnd = 1.6f;
    return t;
}

void ConfigureHeroManager(game::HeroManager& hm, platform::GameObject& heroTemplate) {
    hm.hero.Reset(&heroTemplate);
    hm.sound_split = Sound("split");
    hm.sound_hop = Sound("hop");
}

void InstallHeroState(platform::Host& host) {
    host.SetStateSection("heroes", [] {
        nlohmann::json arr = nlohmann::json::array();
        game::HeroManager* hm = game::HeroManager::instance();
        if (!hm) return arr;
        for (game::Hero* h : hm->Heroes()) {
            platform::Vec3 p = h->transform().position();
            arr.push_back({{"x", p.x},
                           {"y", p.y},
                           {"grow", h->grow()},
                           {"maxSpeed", h->maxSpeed},
                           {"dead", h->isDead()},
                           {"shield", h->hero_shield && h->hero_shield->_isUp},
                           {"magnet", h->hero_magnet && h->hero_magnet->_isUp}});
        }
        return arr;
    });
}

}  // namespace scene
