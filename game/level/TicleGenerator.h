#pragma once
// Scatters the first particles of a scene load, then emits particle batches and goal lines
// just beyond the right edge of the view as the camera advances. Nothing comes while the
// camera stands still.

#include "game/level/LevelSizes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace game {

class TicleGenerator : public platform::ComponentT<TicleGenerator> {
public:
    // --- Settings (scene) ---
    platform::Ref<platform::GameObject> ticle;  // template carrying a Ticle
    platform::Ref<platform::GameObject> goal;   // template carrying a GoalLine, tag "Goal"

    // --- State ---
    platform::Ref<platform::GameObject> layerTicle;
    static inline float TICLE_INTERVAL = kTicleInterval;  // camera travel between two batches
    platform::Vec2 ticle_padding{20, 20};
    platform::Vec2 back_padding{0, 40};
    static inline float GOAL_INTERVAL = kGoalInterval;    // camera travel between two goal lines
    platform::Vec2 lastCam{0, 0};
    platform::Vec2 lastTicle{0, 0};  // x: camera travel since the last batch
    platform::Vec2 lastGoal{0, 0};   // x: camera travel since the last goal line

    void Awake() override;
    void Start() override;
    void Update() override;

    // Nothing solid within a particle's radius of the point.
    static bool IsFree(platform::Vec2 p);

private:
    void CreateTicle(platform::Vec2 p);
    float BandLow() const;
    float BandHigh() const;
};

}  // namespace game
