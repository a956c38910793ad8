#include "scene/EffectTemplates.h"

#include "game/hero/EffectManager.h"
#include "game/hero/GotOneEffect.h"
#include "game/hero/ParticlesActivator.h"
#include "game/hero/ShockRing.h"
#include "platform/core/Host.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/art/ArtEffects.h"
#include "scene/art/ArtLasers.h"

namespace scene {

using platform::GameObject;

void BuildEffects(platform::Scene& s, GameObject* laserHit) {
    const LaserArt& art = LaserLook();

    // The arrow rides with the view (a child of the object kept on the camera), above the
    // passage's middle, and flies right across the left half of the screen.
    GameObject* follow = s.Find("FollowBlock");
    GameObject& arrows = s.CreateObject("ArrowParticles", follow ? &follow->transform() : nullptr);
    arrows.transform().SetLocalPosition({-380, 180, 0});
    auto& ps = arrows.AddComponent<platform::ParticleSystem>();
    ps.looping = false;
    ps.playOnAwake = false;
    ps.emissionRate = 0;
    ps.worldSpace = false;
    ps.direction = {1, 0};
    ps.shapeAngle = 0;
    ps.startLifetime = 0.8f;
    ps.startSpeed = 420;
    ps.startSize = 90;
    ps.colorStart = {1, 1, 1, 1};
    ps.colorEnd = {1, 1, 1, 0};
    ps.sizeStart = 0.7f;
    ps.sizeEnd = 1.2f;
    ps.sortingLayerName = "Effects";
    ps.sprite = art.arrow;
    arrows.AddComponent<game::ParticlesActivator>();

    GameObject& gotOne = s.CreateTemplate("got_one");
    gotOne.AddComponent<game::GotOneEffect>();
    auto& star = gotOne.AddComponent<platform::SpriteRenderer>();
    star.sprite = art.goalMarker;
    star.sortingLayerName = "Effects";

    GameObject& ring = s.CreateTemplate("shock_ring");
    ring.AddComponent<game::ShockRing>();
    auto& ringSprite = ring.AddComponent<platform::SpriteRenderer>();
    ringSprite.sprite = EffectLook().ring;
    ringSprite.sortingLayerName = "Effects";

    GameObject& managerObject = s.CreateObject("EffectManager");
    auto& em = managerObject.AddComponent<game::EffectManager>();
    em.got_one_pref.Reset(&gotOne);
    em.ring_pref.Reset(&ring);
    if (laserHit) em.laser_hit_pref.Reset(laserHit);
}

}  // namespace scene
