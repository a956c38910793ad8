#pragma once
// A laser bullet: flies straight along its own +x, hangs in place while enemies are frozen,
// kills or unshields the first hero it touches (leaving a hit flash), and is destroyed on the
// next frame after a hit or as soon as it leaves the view. It flies on while the run is not
// live (during the continue offer, say).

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

    // --- Hooks ---
    void Awake() override;
    void Update() override;

private:
    bool _isDead = false;
};

}  // namespace game
