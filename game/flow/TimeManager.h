#pragma once
// Holds the enemy time scale: the freeze pick-up sets it to 0 for a while and every hazard holds
// still at 0.

#include "platform/core/Host.h"

namespace game {

class TimeManager : public platform::ComponentT<TimeManager> {
public:
    static inline platform::Ref<TimeManager> _instance;
    static TimeManager* instance();

    float enemyTimeScale() const { return _enemyTimeScale; }
    // Sets the scale; a non-zero dur schedules the reset, replacing a pending one.
    void SetEnemyTimeScale(float val, float dur);
    void ResetEnemyTimeScale();
    // Game seconds until the scheduled reset (the freeze's countdown); 0 when none is due.
    float secondsToReset() const;

    void OnMessage(std::string_view name) override;

private:
    float _enemyTimeScale = 1;
    double resetAt_ = -1;  // game time of the scheduled reset, or -1
};

}  // namespace game
