#pragma once
// The seeded pseudo-random generator behind every random draw of the game.

#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace platform {

class RandomGenerator {
public:
    static constexpr uint32_t kDefaultSeed = 5489u;
    explicit RandomGenerator(uint32_t seed = kDefaultSeed) : engine_(seed) {}
    void Seed(uint32_t seed) { engine_.seed(seed); }
    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform in [min, max], both ends included.
    float Range(float min, float max) { return min + (max - min) * value(); }
    // Uniform in [min, max); min when the range is empty.
    int Range(int min, int max);
    Vec2 insideUnitCircle();

private:
    std::mt19937 engine_;
};

// The current Host's generator.
namespace Random {
float value();
float Range(float min, float max);
int Range(int min, int max);
Vec2 insideUnitCircle();
RandomGenerator& generator();
}  // namespace Random

}  // namespace platform
