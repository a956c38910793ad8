/*
 * Draws random floats, integers and points from one engine; the free functions forward to the
 * generator of the current Host.
 */
#include "platform/core/Random.h"

#include "platform/core/Host.h"

namespace platform {

float RandomGenerator::value() {
    // 2^24 + 1 equally likely steps so that 1.0 is reachable, as an inclusive range needs.
    uint32_t k = engine_() % (1u << 24 | 1u);
    // Exact, since a float holds every integer up to 2^24.
    return static_cast<float>(k) / static_cast<float>(1u << 24);
}

int RandomGenerator::Range(int min, int max) {
    // `max` is exclusive: Range(0, 3) gives 0, 1 or 2. An empty range returns here, avoiding a
    // modulo by zero.
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(max - min);
    return min + static_cast<int>(engine_() % span);
}

Vec2 RandomGenerator::insideUnitCircle() {
    for (;;) {
        // Points in the square's corners are redrawn, so the number of engine draws varies.
        Vec2 p{value() * 2.0f - 1.0f, value() * 2.0f - 1.0f};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

namespace Random {
RandomGenerator& generator() { return Host::Current().random(); }
float value() { return generator().value(); }
float Range(float min, float max) { return generator().Range(min, max); }
int Range(int min, int max) { return generator().Range(min, max); }
Vec2 insideUnitCircle() { return generator().insideUnitCircle(); }
}  // namespace Random

}  // namespace platform
