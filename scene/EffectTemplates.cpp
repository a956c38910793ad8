#include "scene/EffectTemplates.h"

#include "game/frontend/RunProgress.h"
#include "game/frontend/TutorialHints.h"
#include "game/hero/EffectManager.h"
#include "game/hero/GotOneEffect.h"
#include "game/hero/ParticlesActivator.h"
#include "game/hero/ShockRing.h"
#include "platform/core/Host.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "scene/art/ArtEffects.h"
#include "scene/art/ArtLasers.h"
#include "scene/art/Palette.h"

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

void BuildRunMarks(platform::Scene& s) {
    // The flag stands on the floor row (its top is 256 below the view's middle); the progress
    // moves it to the best distance and hides it for a song not yet played.
    GameObject& flag = s.CreateObject("best-flag");
    flag.transform().SetLocalPosition({0, -256, 0});
    auto& pole = flag.AddComponent<platform::SpriteRenderer>();
    pole.sprite = EffectLook().flag;
    pole.sortingLayerName = "Effects";
    GameObject& caption = s.CreateObject("best-flag-caption", &flag.transform());
    caption.transform().SetLocalPosition({34, 112, 0});
    auto& text = caption.AddComponent<platform::TextRenderer>();
    text.text = "BEST";
    text.fontSize = 24;
    text.color = palette::kBestFlag;
    text.sortingLayerName = "Effects";
    if (GameObject* canvas = s.Find("Canvas"))
        if (auto* progress = canvas->GetComponent<game::RunProgress>()) progress->flag.Reset(&flag);

    // The level keeps its first 16 s or so free of hazards; at 150 units a second that is some
    // 2400 units, and the lines stand in the top third, above any jump from the floor. The first
    // is read before the first touch, so the waiting view shows all of it.
    struct Line {
        float x;
        const char* text;
    };
    const Line lines[] = {{220, "tap to jump: every ball jumps at once"},
                          {1100, "collect particles to grow: big balls split"},
                          {1780, "cross goal lines to score"},
                          {2400, "pink ends a ball: jump the spikes"}};
    GameObject& hints = s.CreateObject("tutorial-hints");
    hints.AddComponent<game::TutorialHints>();
    for (const Line& l : lines) {
        GameObject& o = s.CreateObject("tutorial-hint", &hints.transform());
        o.transform().SetLocalPosition({l.x, 150, 0});
        auto& t = o.AddComponent<platform::TextRenderer>();
        t.text = l.text;
        t.fontSize = 27;
        t.color = palette::kHint;
        // Behind the balls, the hazards and the particles: a line never hides what it explains.
        t.sortingLayerName = "Default";
    }
}

}  // namespace scene
