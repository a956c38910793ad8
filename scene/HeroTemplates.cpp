#include "scene/HeroTemplates.h"

#include "game/hero/Hero.h"
#include "game/hero/HeroMagnet.h"
#include "game/hero/HeroManager.h"
#include "scene/SongSet.h"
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
#include "scene/Tuning.h"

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

    // The visual is the first child: the ball's sprite, shaken and punched by the hero.
    GameObject& visual = s.CreateObject("visual", &t.transform());
    auto& ball = visual.AddComponent<platform::SpriteRenderer>();
    ball.sprite = art.ball;
    ball.sortingLayerName = "Hero";

    GameObject& shield = s.CreateObject("shield", &t.transform());
    auto& ring = shield.AddComponent<platform::SpriteRenderer>();
    ring.sprite = art.shield;
    ring.color = art.shieldColor;
    ring.drawMode = platform::SpriteDrawMode::Sliced;  // a halo a little wider than the ball
    ring.size = {110, 110};
    ring.sortingLayerName = "Hero";
    ring.sortingOrder = 1;
    shield.AddComponent<game::HeroShield>().sound_shield_down = Sound("shield_down");

    GameObject& magnet = s.CreateObject("magnet", &t.transform());
    magnet.SetLayer(LayerMask::NameToLayer("Magnet"));
    auto& field = magnet.AddComponent<platform::CircleCollider2D>(tuning::kMagnetRadius);
    field.SetIsTrigger(true);
    auto& pe = magnet.AddComponent<platform::PointEffector2D>();
    pe.forceMagnitude = tuning::kMagnetForce;
    pe.colliderMask = LayerMask::GetMask({"Ticle"});
    magnet.AddComponent<game::HeroMagnet>();

    GameObject& blood = s.CreateObject("blood", &t.transform());
    auto& ps = blood.AddComponent<platform::ParticleSystem>();
    ps.looping = false;
    ps.playOnAwake = false;
    ps.emissionRate = 0;
    ps.startLifetime = {0.4f, 0.9f};
    ps.startSpeed = {120, 360};
    ps.startSize = {6, 14};
    ps.startColor = art.bloodColor;
    ps.colorEnd = {1, 1, 1, 0};
    ps.gravity = {0, -900};
    ps.shapeAngle = 180;
    ps.sizeEnd = 0.3f;
    ps.sortingLayerName = "Effects";
    ps.sprite = art.glow;
    // Its own seed, so that a death's burst does not shift the game's random draws.
    ps.randomSeed = 7;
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
