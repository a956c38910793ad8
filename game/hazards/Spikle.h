#pragma once
// A spiked ball placed by the chunk generator. It stays put or patrols a path centred where it
// was put (up and down, left and right, or round a circle, the path drawn by a SpiklePath),
// pulses on every kick, holds still while enemies are frozen, and kills a hero on contact,
// dying in the same contact. A circling spikle guards a power-up at the centre of its circle.

#include <array>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class CircleCollider2D;
}

namespace game {

enum class SpikleBehav : int { Static = 0, UpDown = 1, LeftRight = 2, Circle = 3 };

class Spikle : public platform::ComponentT<Spikle> {
public:
    // --- Settings (template) ---
    SpikleBehav behav = SpikleBehav::Static;
    float path_size = 100;  // half-length of a line path, radius of a circle path
    platform::Ref<platform::GameObject> spikle_path_pref;  // carries a SpiklePath

    // --- State ---
    bool flagDead = true;  // the death shrink has not run yet
    platform::Ref<platform::CircleCollider2D> cc;
    float speed = 100;        // along the path, world units per second; set from LEVEL at creation
    platform::Vec3 origin{};  // the centre of the path
    float myTime = 0;         // own clock: stands still while frozen
    float circle_rad = 100;
    std::array<platform::Vec2, 2> left_right_path{};
    std::array<platform::Vec2, 2> up_down_path{};
    platform::Ref<platform::GameObject> path;
    // Beat punch; the vibrato stays 0: one pulse out and back.
    float s = 0.3f;
    float d = 0.1f;
    int v = 0;
    float e = 10;
    // With "reduce flashing" on: a punch at most every `calm_gap` seconds of game time (three a
    // second: fast kicks otherwise pulse a spikle up to ten times a second) and `calm_depth` of
    // `s` deep.
    float calm_gap = 1.0f / 3.0f;
    float calm_depth = 0.5f;

    bool isDead() const { return _isDead; }
    void isDead(bool dead) { _isDead = dead; }

    // --- Hooks ---
    void Awake() override;
    void Start() override;
    void Update() override;

    // Rises from aMin to aMax while aValue goes from 0 to L = aMax - aMin, falls back by 2L.
    static float PingPong(float aValue, float aMin, float aMax);

private:
    void Die();
    platform::Transform* Visual() const;

    bool _isDead = false;
    float lastPunch_ = -1e9f;  // game time of the last punch while flashing is reduced
};

}  // namespace game
