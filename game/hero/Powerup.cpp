/*
 * Gives the effect of a pickup to the first live hero that touches it. The trigger traces the
 * pickup, applies it by type through the matching manager, leaves an optional effect and marks the
 * pickup dead; Update then destroys it. A type whose manager is absent does nothing, yet the
 * pickup is still used up.
 */
#include "game/hero/Powerup.h"

#include "game/flow/TimeManager.h"
#include "game/frontend/SkinsManager.h"
#include "game/frontend/SongsManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroManager.h"
#include "game/music/SoundManager.h"
#include "platform/core/Host.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider2D.h"

namespace game {

const char* Powerup::TypeName(TypePowerup t) {
    switch (t) {
        case TypePowerup::Magnet:
            return "Magnet";
        case TypePowerup::Shield:
            return "Shield";
        case TypePowerup::Freeze:
            return "Freeze";
        case TypePowerup::Song:
            return "Song";
        case TypePowerup::Skin:
            return "Skin";
    }
    // Reached only by a value outside the listed types.
    return "?";
}

void Powerup::Update() {
    if (_isDead) platform::Destroy(gameObject());
}

void Powerup::OnTriggerEnter2D(platform::Collider2D& other) {
    platform::GameObject& o = other.gameObject();
    if (!o.CompareTag("Hero")) return;
    Hero* hero = o.GetComponent<Hero>();
    // A dead hero takes nothing and leaves the pickup for others.
    if (!hero || hero->isDead() || _isDead) return;
    platform::Trace::Current().Emit("powerup_taken", {{"kind", TypeName(type)}, {"hero", hero->traceId()}});
    Apply();
    // Placed under the pickup's parent, so it does not go when the pickup is destroyed.
    if (pick_effect) platform::Instantiate(*pick_effect, transform().position(), 0, transform().parent());
    // Gone on the next frame: a second hero touching it in the same step gets nothing.
    _isDead = true;
    if (SoundManager* s = SoundManager::instance()) s->PlaySingle(sound_pick);
}

void Powerup::Apply() {
    switch (type) {
        case TypePowerup::Magnet:
            // Acts on the whole crowd, not only on the hero that touched it, as the shield does.
            if (HeroManager* hm = HeroManager::instance()) hm->MagnetAll(12);
            break;
        case TypePowerup::Shield:
            if (HeroManager* hm = HeroManager::instance()) hm->ShieldAll();
            break;
        case TypePowerup::Freeze:
            if (TimeManager* tm = TimeManager::instance()) {
                tm->SetEnemyTimeScale(0, 8);
                // Traced only when a time manager was there to take the freeze.
                platform::Trace::Current().Emit("freeze", {{"duration", 8}});
            }
            break;
        case TypePowerup::Song:
            if (SongsManager* m = SongsManager::instance()) m->DiscoverSong();
            break;
        case TypePowerup::Skin:
            if (SkinsManager* m = SkinsManager::instance()) m->DiscoverSkin();
            break;
    }
}

}  // namespace game
