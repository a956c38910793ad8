#pragma once
// A collectible particle: it drifts, jumps in a new direction on every kick or snare beat, and
// goes when a hero has collected it (playing its sound) or when the view has left it behind.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class AudioClip;
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
}  // namespace platform

namespace game {

class Ticle : public platform::ComponentT<Ticle> {
public:
    static inline platform::Vec2 SIZE{30, 30};

    // --- Settings (template) ---
    std::shared_ptr<platform::AudioClip> sound_collect;
    std::vector<std::shared_ptr<platform::Sprite>> skins;

    // --- State ---
    bool isDead = false;                  // left behind by the camera
    platform::Vec2 last_push_dir{1, 1};   // signs of the next beat push
    bool the_kick = true;                 // answers kicks (true) or snares (false)
    platform::Vec2 push{0, 0};            // velocity given at the last beat push

    bool isCollect() const { return _isCollect; }
    void isCollect(bool on) { _isCollect = on; }

    void Awake() override;
    void Update() override;

    // Live particles of the loaded scene (for the state dump and the bot).
    static int LiveCount() { return live_; }
    void OnEnable() override { ++live_; }
    void OnDisable() override { --live_; }

private:
    bool _isCollect = false;
    platform::Ref<platform::Rigidbody2D> body_;
    platform::Ref<platform::SpriteRenderer> sr_;
    static inline int live_ = 0;
};

}  // namespace game
