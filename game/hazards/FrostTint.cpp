/*
 * Compares the frozen state with tinted each frame and calls Apply only on a change. The lists
 * sprites and own run in parallel, filled when the frost begins and emptied when it ends.
 */
#include "game/hazards/FrostTint.h"

#include "game/hazards/HazardClock.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void FrostTint::LateUpdate() {
    bool frozen = hazards::Frozen();
    if (frozen != tinted) Apply(frozen);
}

void FrostTint::OnDisable() {
    if (tinted) Apply(false);
}

void FrostTint::Apply(bool frozen) {
    tinted = frozen;
    if (frozen) {
        sprites.clear();
        own.clear();
        for (platform::SpriteRenderer* sr :
             gameObject().GetComponentsInChildren<platform::SpriteRenderer>(false)) {
            sprites.emplace_back(sr);
            // Saved before the mix: with ice.r at 0.8 a red of 1.0 becomes 0.9, and the thaw
            // restores 1.0 from here.
            own.push_back(sr->color);
            // Halfway to ice, so a frozen killer still reads as pink, only paler.
            sr->color = {(sr->color.r + ice.r) * 0.5f, (sr->color.g + ice.g) * 0.5f,
                         (sr->color.b + ice.b) * 0.5f, sr->color.a};
        }
        return;
    }
    for (size_t i = 0; i < sprites.size(); ++i)
        if (platform::SpriteRenderer* sr = sprites[i].get()) sr->color = own[i];
    sprites.clear();
    own.clear();
}

}  // namespace game
