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
    GameObject& shards = s.CreateObject("shards", &shield.transform());
    auto& sp = shards.AddComponent<platform::ParticleSystem>();
    sp.looping = false;
    sp.playOnAwake = false;
    sp.emissionRate = 0;
    sp.startLifetime = {0.35f, 0.6f};
    sp.startSpeed = {180, 320};
    sp.startSize = {10, 16};
    sp.startColor = palette::kShield;
    sp.colorEnd = {1, 1, 1, 0};
    sp.shapeAngle = 180;
    sp.shapeRadius = 44;
    sp.sizeEnd = 0.4f;
    sp.sortingLayerName = "Effects";
    sp.sprite = EffectLook().shard;
    sp.randomSeed = 11;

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

    GameObject& blood = s.CreateObject("blood", &t.transform());
    auto& ps = blood.AddComponent<platform::ParticleSystem>();
    ps.looping = false;
    ps.playOnAwake = false;
    ps.emissionRate = 0;
    ps.startLifetime = {0.45f, 1.0f};
    ps.startSpeed = {160, 520};
    ps.startSize = {10, 24};
    ps.startColor = art.bloodColor;
    ps.colorEnd = {1, 1, 1, 0};
    ps.gravity = {0, -900};
    ps.shapeAngle = 180;
    ps.sizeEnd = 0.3f;
    ps.sortingLayerName = "Effects";
    ps.sprite = art.glow;
    // Its own seed, so that a death's burst does not shift the game's random draws.
    ps.randomSeed = 7;

    // A puff at the ball's foot when it jumps from the floor.
    GameObject& dust = s.CreateObject("dust", &t.transform());
    dust.transform().SetLocalPosition({0, -30, 0});
    auto& ds = dust.AddComponent<platform::ParticleSystem>();
    ds.looping = false;
    ds.playOnAwake = false;
    ds.emissionRate = 0;
    ds.startLifetime = {0.25f, 0.45f};
    ds.startSpeed = {40, 110};
    ds.startSize = {12, 22};
    ds.startColor = {1, 1, 1, 0.55f};
    ds.colorEnd = {1, 1, 1, 0};
    ds.direction = {0, 1};
    ds.shapeAngle = 80;
    ds.shapeRadius = 14;
    ds.gravity = {0, -200};
    ds.sizeEnd = 1.6f;
    ds.sortingLayerName = "Effects";
    ds.sprite = art.glow;
    ds.randomSeed = 13;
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
