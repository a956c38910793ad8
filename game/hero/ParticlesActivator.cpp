/*
 * flagIn is never cleared, so only the first enabling is silent; later ones play the emitter, if
 * present.
 */
#include "game/hero/ParticlesActivator.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace game {

void ParticlesActivator::OnEnable() {
    if (!flagIn) {
        flagIn = true;
        return;
    }
    if (auto* ps = gameObject().GetComponent<platform::ParticleSystem>()) ps->Play();
}

}  // namespace game
