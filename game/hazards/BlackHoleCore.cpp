/*
 * Throws each object whose collider enters the trigger to a random place, and goes on only for a
 * hero: it checks the landing place for blocks, traces the warp, deals the hit if needed and plays
 * the sound. Other objects are just moved.
 */
#include "game/hazards/BlackHoleCore.h"

#include "game/flow/CameraFollow.h"
#include "game/hazards/HazardTrace.h"
#include "game/hero/Hero.h"
#include "game/music/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"

namespace game {

void BlackHoleCore::Start() {
    hazard_trace::Spawn("BlackHoleCore", transform().position());
}

void BlackHoleCore::OnTriggerEnter2D(platform::Collider2D& other) {
    CameraFollow* cf = CameraFollow::instance();
    float horz = cf ? cf->camHorzExtent() : 0;
    float vert = cf ? cf->camVertExtent() : 0;
    platform::GameObject& o = other.gameObject();
    platform::Vec3 p = o.transform().position();
    // Forward only; heights are absolute, at least 128 inside the top and bottom of the view.
    float x = p.x + platform::Random::Range(0.0f, horz);
    // With a camVertExtent of 540, y falls between -412 and 412.
    float y = platform::Random::Range(-(vert - 128), vert - 128);
    o.transform().SetPosition({x, y, 0});
    if (!o.CompareTag("Hero")) return;
    Hero* hero = o.GetComponent<Hero>();
    if (!hero) return;
    const int blocks = platform::LayerMask::GetMask({"Block"});
    // A cast of zero length serves as an overlap test: a circle as wide as the hero at the landing
    // point, against the Block layer only.
    bool inside =
        static_cast<bool>(platform::Physics2D::CircleCast({x, y}, Hero::SIZE.x * 0.5f, {0, 0}, 0, blocks));
    // Emitted before the hit, so the trace shows the warp ahead of whatever TakeHit emits.
    platform::Trace::Current().Emit("warp",
                                    {{"hero", hero->traceId()}, {"x", x}, {"y", y}, {"inside", inside}});
    if (inside) hero->TakeHit(true, gameObject().name());
    if (SoundManager* s = SoundManager::instance()) s->PlaySingle(sound_warp);
}

}  // namespace game
