#pragma once
// Ease curves: the standard Penner set. Each maps progress in [0, 1] to eased progress, with
// 0 -> 0 and 1 -> 1 exactly; Back and Elastic overshoot in between.

#include <cstdint>

namespace platform {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Progress outside [0, 1] is clamped first, so the endpoints are exact whatever the formula.
float Evaluate(Ease ease, float t);

}  // namespace platform
