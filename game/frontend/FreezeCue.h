#pragma once
// While hazards are frozen: frost creeps in round the screen's edge and a countdown says when
// they move again; in the last two seconds the frost pulses, one and a half times a second
// (gently with reduce flashing).

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
class UiImage;
}  // namespace platform

namespace game {

class FreezeCue : public platform::ComponentT<FreezeCue> {
public:
    // --- Settings (scene) ---
    platform::Ref<platform::UiImage> frost;
    platform::Ref<platform::Text> countdown;

    // --- State ---
    float level = 0;  // 0 clear to 1 full frost, eased in real time

    void Update() override;
    void Remap(platform::ReferenceMap& map) override;
};

}  // namespace game
