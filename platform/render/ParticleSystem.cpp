/*
 * Simulates particles on the CPU and turns the visible ones into textured quads. LateUpdate passes
 * the frame time to Simulate, which ages and moves the live particles, drops the expired ones,
 * then emits new ones while playing. Draw changes no state: it works out colour, size and angle
 * from a particle's age and velocity. Emit seeds the generator before its first use, so EmitOne
 * must be reached through it.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Time.h"

namespace platform {

const std::shared_ptr<Sprite>& DefaultParticleSprite() {
    static const std::shared_ptr<Sprite> dot = [] {
        constexpr int kSize = 32;
        auto tex = Texture::Create(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Samples at pixel centres mapped to -1..1: x = 0 gives -0.96875 and x = 31 gives
                // 0.96875, so the dot is symmetric.
                float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // Squaring softens the edge: halfway out a is 0.5, which gives alpha 63 rather
                // than 127.
                tex->mutablePixels()[y * kSize + x] = {255, 255, 255, static_cast<uint8_t>(a * a * 255)};
            }
        tex->Apply();
        return Sprite::Create(tex, static_cast<float>(kSize));
    }();
    return dot;
}

// Lists the settings by hand so that the private run state keeps its default initialisers. A
// setting added to the class must be added here too, or copies get its default value.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : ComponentT<ParticleSystem, Drawable>(o), duration(o.duration), looping(o.looping), playOnAwake(o.playOnAwake),
      startLifetime(o.startLifetime), startSpeed(o.startSpeed), startSize(o.startSize),
      startRotation(o.startRotation), startColor(o.startColor), gravity(o.gravity), worldSpace(o.worldSpace),
      maxParticles(o.maxParticles), emissionRate(o.emissionRate), direction(o.direction), shapeAngle(o.shapeAngle),
      shapeRadius(o.shapeRadius), colorStart(o.colorStart), colorEnd(o.colorEnd), sizeStart(o.sizeStart),
      sizeEnd(o.sizeEnd), alignToVelocity(o.alignToVelocity), sprite(o.sprite), randomSeed(o.randomSeed) {}

void ParticleSystem::Start() {
    if (playOnAwake) Play();
}

// Seeding waits for the first Emit, so a randomSeed set after construction still counts; changing
// it after that has no effect.
void ParticleSystem::SeedOnce() {
    if (seeded_) return;
    seeded_ = true;
    if (randomSeed != 0) {
        rng_.Seed(randomSeed);
        return;
    }
    // The run's seed mixed with the creation order: the same run gives the same effects,
    // and nothing is drawn from the game's own sequence.
    uint64_t h = static_cast<uint64_t>(gameObject().scene().host().config().seed) * 0x9E3779B97F4A7C15ull ^
                 (creationIndex() * 0xBF58476D1CE4E5B9ull);
    h ^= h >> 31;
    rng_.Seed(static_cast<uint32_t>(h ^ (h >> 32)));
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
    // Play on a playing system does not restart its duration; after Stop it begins a full new one.
    if (playing_) return;
    playing_ = true;
    playTime_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int count) {
    SeedOnce();
    // Particles beyond maxParticles are dropped, not postponed: with 990 live and a limit of 1000,
    // Emit(25) adds 10.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    Particle p{};
    Vec2 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0) dir = {0, 1};
    float spread = std::clamp(shapeAngle, 0.0f, 180.0f) * kDeg2Rad;
    // With direction (0, 1) and shapeAngle 25 the angle falls between 65 and 115 degrees.
    float a = std::atan2(dir.y, dir.x) + rng_.Range(-spread, spread);
    Vec2 d{std::cos(a), std::sin(a)};
    Vec2 start = shapeRadius > 0 ? rng_.insideUnitCircle() * shapeRadius : Vec2{};
    if (worldSpace) {
        Affine2 m = transform().localToWorld();
        // Direction turns with the emitter; the spawn offset is in world units.
        d = m.ApplyVector(d).normalized();
        start = m.Apply({}) + start;
    }
    p.position = start;
    p.velocity = d * rng_.Range(startSpeed.min, startSpeed.max);
    // The floor keeps the lifetime above zero, because Draw divides by it.
    p.lifetime = std::max(rng_.Range(startLifetime.min, startLifetime.max), 1e-3f);
    p.size = rng_.Range(startSize.min, startSize.max);
    p.rotation = rng_.Range(startRotation.min, startRotation.max);
    p.age = 0;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before new ones are emitted, which frees room under maxParticles and
    // keeps age / lifetime below 1 in Draw.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    float active = dt;
    if (!looping && playTime_ + dt >= duration) {
        // Only the rest of the duration emits: at playTime_ 4.9 of 5, a step of 0.3 counts as 0.1.
        active = std::max(duration - playTime_, 0.0f);
        playing_ = false;
    }
    playTime_ += dt;
    emitCarry_ += emissionRate * active;
    // At 10 per second and steps of 0.016 the carry grows by 0.16, so the seventh step emits one
    // particle and keeps 0.12.
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
}

void ParticleSystem::Draw(DrawContext& ctx) const {
    if (particles_.empty()) return;
    const std::shared_ptr<Sprite>& spr = sprite ? sprite : DefaultParticleSprite();
    Vec2 native = spr->size();
    float longest = std::max(native.x, native.y);
    Vec2 unit = longest > 0 ? native / longest : Vec2{1, 1};  // sprite aspect, larger side 1
    float u0 = spr->u0(), u1 = spr->u1(), v0 = spr->v0(), v1 = spr->v1();
    const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Affine2 m = worldSpace ? Affine2{} : transform().localToWorld();
    Color tint = material().color;
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        float size = p.size * (sizeStart + (sizeEnd - sizeStart) * t);
        if (size <= 0) continue;
        Vec2 center = m.Apply(p.position);
        Vec2 half = unit * (size * 0.5f);
        // The quad's half diagonal is at most about 0.71 of size, so a margin of the full size
        // covers it at any rotation.
        if (!ctx.view.Overlaps(center - Vec2{size, size}, center + Vec2{size, size})) continue;
        Color over = Color::Lerp(colorStart, colorEnd, t);
        Color c{startColor.r * over.r * tint.r, startColor.g * over.g * tint.g, startColor.b * over.b * tint.b,
                startColor.a * over.a * tint.a};
        if (c.a <= 0) continue;
        float angle = p.rotation * kDeg2Rad;
        if (alignToVelocity && p.velocity.sqrMagnitude() > 0) {
            Vec2 v = worldSpace ? p.velocity : m.ApplyVector(p.velocity);
            angle = std::atan2(v.y, v.x);
        }
        Vec2 ax{std::cos(angle) * half.x, std::sin(angle) * half.x};
        Vec2 ay{-std::sin(angle) * half.y, std::cos(angle) * half.y};
        // Corners follow the order of uv, so v0 lies on the quad's +y edge.
        const Vec2 q[4] = {ctx.view.ToScreen(center - ax + ay), ctx.view.ToScreen(center + ax + ay),
                           ctx.view.ToScreen(center + ax - ay), ctx.view.ToScreen(center - ax - ay)};
        ctx.list.AddQuad(spr->texture().get(), material().blendMode, q, uv, Color32::From(c));
    }
}

}  // namespace platform
