/*
 * Builds the laser templates bottom up: one bullet first, then the hit flash, then three turrets
 * that each keep a reference to that same bullet. Small helpers add the sprite, the solid shell
 * and the piece id, so the builders mostly set numbers. Only the turrets join the chunk's piece
 * list; the flash goes back by pointer for the caller to hand on to the effects. Ids follow from
 * the list's length, so earlier pieces must already be in it.
 */
#include "scene/LaserTemplates.h"

#include "game/hazards/FrostTint.h"
#include "game/hazards/LaserBullet.h"
#include "game/hazards/LaserBulletHit.h"
#include "game/hazards/LaserMultiTurret.h"
#include "game/hazards/LaserTurret.h"
#include "game/level/Props.h"
#include "platform/core/Host.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "scene/SongSet.h"
#include "scene/Tuning.h"
#include "scene/art/Art.h"
#include "scene/art/ArtLasers.h"
#include "scene/art/Palette.h"

namespace scene {

namespace {

using platform::GameObject;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;

// Order ranks pictures within "Items": barrel 0, shell 1, bullet 2, so a bullet shows above the
// turret it leaves.
platform::SpriteRenderer& AddSprite(GameObject& o, std::shared_ptr<platform::Sprite> sprite, int order) {
    auto& sr = o.AddComponent<platform::SpriteRenderer>();
    sr.sprite = std::move(sprite);
    sr.sortingLayerName = "Items";
    sr.sortingOrder = order;
    return sr;
}

// A turret is solid: heroes bounce off its shell as off a block, and particles are not made
// inside it.
void Solid(GameObject& t, float radius) {
    // The collision table works by layer: "Block" is one that particles and dead heroes still hit,
    // while the magnet's field ignores it.
    t.SetLayer(platform::LayerMask::NameToLayer("Block"));
    t.AddComponent<platform::CircleCollider2D>(radius);
}

// The id is read before the push, so it equals the new entry's index: with 16 entries present, the
// piece gets id 16 and the list grows to 17.
int Append(std::vector<platform::Ref<GameObject>>& objects, GameObject& t, Vec2 size) {
    auto& p = t.AddComponent<game::Props>();
    p.id = static_cast<int>(objects.size());
    p.size = size;
    objects.emplace_back(&t);
    return p.id;
}

GameObject& Bullet(Scene& s, const LaserArt& art) {
    GameObject& t = s.CreateTemplate("laser_bullet");
    t.AddComponent<game::FrostTint>();  // iced while hazards are frozen
    auto& b = t.AddComponent<game::LaserBullet>();
    b.speed = tuning::kBulletSpeed;
    AddSprite(t, art.bullet, 2);
    auto& trail = t.AddComponent<platform::TrailRenderer>();
    trail.time = 0.25f;
    trail.startWidth = 8;
    trail.endWidth = 0;
    trail.startColor = palette::Alpha(palette::kSpikeHot, 0.8f);
    trail.endColor = palette::Alpha(palette::kSpikeHot, 0);
    return t;
}

GameObject& HitFlash(Scene& s) {
    GameObject& t = s.CreateTemplate("laser_hit");
    t.AddComponent<game::LaserBulletHit>();
    auto& ring = t.AddComponent<platform::LineRenderer>();
    ring.useWorldSpace = false;
    ring.SetWidth(4);
    ring.sortingLayerName = "Effects";
    std::vector<Vec3> pts;
    const int n = 24;
    // Runs to n inclusive, giving 25 points: the last, at a full turn, falls on the first and
    // closes the ring. For i = 6 the angle is a quarter turn and the point is about (0, 10).
    for (int i = 0; i <= n; ++i) {
        float a = static_cast<float>(i) / n * 2 * platform::kPi;
        pts.push_back({std::cos(a) * 10, std::sin(a) * 10, 0});
    }
    ring.SetPositions(pts);
    // Hot sparks inside the dark ring: the hit reads on the dark level as well as the light one.
    GameObject& sparks = s.CreateObject("sparks", &t.transform());
    auto& ps = sparks.AddComponent<platform::ParticleSystem>();
    ps.looping = false;
    ps.duration = 0.05f;
    // At this rate the 0.05 s run makes about 15 sparks, and with looping off it does not repeat.
    ps.emissionRate = 300;
    ps.startLifetime = {0.2f, 0.4f};
    ps.startSpeed = {150, 350};
    ps.startSize = {6, 12};
    ps.startColor = palette::kBulletHit;
    ps.colorEnd = {1, 1, 1, 0};
    ps.shapeAngle = 180;
    ps.sortingLayerName = "Effects";
    ps.sprite = Art::Get().glow();
    ps.randomSeed = 11;
    return t;
}

GameObject& SingleTurret(Scene& s, const char* name, float facing, GameObject& bullet, const LaserArt& art) {
    GameObject& t = s.CreateTemplate(name);
    t.AddComponent<game::FrostTint>();  // iced while hazards are frozen
    Solid(t, 24);
    GameObject& cannon = s.CreateObject("cannon", &t.transform());
    AddSprite(cannon, art.turretBarrel, 0);
    GameObject& body = s.CreateObject("body", &t.transform());
    AddSprite(body, art.turretBody, 1);
    auto& turret = t.AddComponent<game::LaserTurret>();
    turret.cannon.Reset(&cannon);
    turret.laserBullet.Reset(&bullet);
    // Facing is 1 or -1 and signs both the direction and the muzzle: -1 gives (0, -1) and a start
    // at y = -44, 20 units beyond the shell's radius of 24.
    turret.direction = {0, facing};
    turret.origin = {0, 44 * facing, 0};  // at the barrel's tip
    turret.sound_shoot = Sound("laser");
    return t;
}

GameObject& MultiTurret(Scene& s, GameObject& bullet, const LaserArt& art) {
    GameObject& t = s.CreateTemplate("laser_multi_turret");
    t.AddComponent<game::FrostTint>();  // iced while hazards are frozen
    Solid(t, 34);
    AddSprite(t, art.multiTurret, 1);
    auto& turret = t.AddComponent<game::LaserMultiTurret>();
    turret.laserBullet.Reset(&bullet);
    // Directions and origins are listed in the same order, right, up, left, down; keep them paired
    // when editing. Each origin lies 60 from the centre, outside the shell of radius 34.
    turret.direction = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    turret.origin = {{60, 0, 0}, {0, 60, 0}, {-60, 0, 0}, {0, -60, 0}};
    turret.speed_w = tuning::kMultiTurretStep;
    turret.sound_shoot = Sound("laser");
    return t;
}

}  // namespace

LaserPieces BuildLaserPieces(Scene& s, std::vector<platform::Ref<GameObject>>& objects) {
    const LaserArt& art = LaserLook();
    // Made before the turrets because they take it by reference; it gets no piece id, so the chunk
    // cannot place it as a prop.
    GameObject& bullet = Bullet(s, art);
    LaserPieces out;
    out.hitFlash = &HitFlash(s);
    out.turretUp = Append(objects, SingleTurret(s, "laser_turret_up", 1, bullet, art), {1, 1});
    out.turretDown = Append(objects, SingleTurret(s, "laser_turret_down", -1, bullet, art), {1, 1});
    // The shell is 68 across, wider than a 64-unit cell, hence a size of two by two; the single
    // turrets' 48 fits in one.
    out.multiTurret = Append(objects, MultiTurret(s, bullet, art), {2, 2});
    return out;
}

}  // namespace scene
