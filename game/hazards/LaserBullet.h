#pragma once
// A laser bullet: flies straight along its own +x, hangs in place while enemies are frozen,
// kills or unshields the first hero it touches (leaving a hit flash), and is destroyed on the
// next frame after a hit or as soon as it leaves the view. It flies on while the run is not
// live (during the continue offer, say).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class LaserBullet : public platform::ComponentT<LaserBullet> {
public:
    // Nominal size; its x (18) is the margin of every off-screen test.
    static inline platform::Vec2 SIZE{18, 12};

    // --- Settings (template) ---
    float speed = 200;  // world units per second

    bool isDead() const { return _isDead; }
    void isDead(bool dead) { _isDead = dead; }

    // Bullets in play (enabled), for the bot and the dump: found without a scene search.
    static const std::vector<LaserBullet*>& Live() { return live_; }

    // --- Hooks ---
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool _isDead = false;
    static inline std::vector<LaserBullet*> live_;
};

}  // namespace game
