#pragma once
// A simple particle emitter. Particles start at the emitter (inside shapeRadius), fly out
// within shapeAngle of `direction`, fall with `gravity`, and change colour and size over
// their life. Emission is continuous at emissionRate while playing, or a burst with Emit.
// Random draws come from the emitter's own generator, seeded from the run's seed, so effects
// never shift the game's random sequence and a run stays reproducible.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/render/Drawable.h"
#include "platform/render/Sprite.h"

namespace platform {

// A value drawn uniformly in [min, max] for each particle (constant when they are equal).
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

class ParticleSystem final : public ComponentT<ParticleSystem, Drawable> {
public:
    // --- Settings: main ---
    float duration = 5;  // seconds of emission per Play when not looping
    bool looping = true;
    bool playOnAwake = true;
    FloatRange startLifetime{1};
    FloatRange startSpeed{100};  // world units per second
    FloatRange startSize{10};    // world units (the sprite's larger side)
    FloatRange startRotation{0};  // degrees
    Color startColor = Color::white();
    Vec2 gravity{0, 0};  // world units per second squared
    bool worldSpace = true;  // false: particles move with the emitter
    int maxParticles = 1000;
    // --- Settings: emission and shape ---
    float emissionRate = 10;  // per second while playing
    Vec2 direction{0, 1};     // in the emitter's local space
    float shapeAngle = 25;    // half-angle of the cone of start directions, degrees (180: all round)
    float shapeRadius = 0;    // start points inside this circle, world units
    // --- Settings: over lifetime (multiply the start values) ---
    Color colorStart = Color::white(), colorEnd = Color::white();
    float sizeStart = 1, sizeEnd = 1;
    bool alignToVelocity = false;  // the sprite's +x points along the velocity
    std::shared_ptr<Sprite> sprite;  // null: a soft round dot
    uint32_t randomSeed = 0;         // 0: derived from the run's seed and the creation order

    ParticleSystem() = default;
    // A copy starts empty and stopped, with its own generator.
    ParticleSystem(const ParticleSystem& o);

    // Plays on the first frame when playOnAwake is set (after the scene set the fields).
    void Start() override;
    void LateUpdate() override;

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every live particle.
    void Clear() { particles_.clear(); }
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the particles by `dt` seconds (LateUpdate does this with the frame time).
    void Simulate(float dt);
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        Vec2 position;  // world, or local when !worldSpace
        Vec2 velocity;
        float age, lifetime;
        float size;
        float rotation;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void Draw(DrawContext& ctx) const override;

private:
    void EmitOne();
    void SeedOnce();
    std::vector<Particle> particles_;
    RandomGenerator rng_;
    bool seeded_ = false;
    bool playing_ = false;
    float playTime_ = 0;      // seconds since Play
    float emitCarry_ = 0;     // fractional particles owed to the emission rate
};

// The soft round dot drawn when a particle system has no sprite.
const std::shared_ptr<Sprite>& DefaultParticleSprite();

}  // namespace platform
