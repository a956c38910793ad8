#pragma once
// One player ball. It runs right under a steady force up to its speed cap, jumps on a touch,
// collects the particles it overlaps (the hero manager grows and splits it), scores at goal
// lines, dies on spikes and spikles (a raised shield absorbs one ordinary hit) and ends quietly
// when the view leaves it behind. Its end is reported once, through `onDie`.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class AudioClip;
class CircleCollider2D;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
class TrailRenderer;
}  // namespace platform

namespace game {

class HeroMagnet;
class HeroShield;

class Hero : public platform::ComponentT<Hero> {
public:
    using OnDie = std::function<void(Hero&)>;

    // Nominal size at grow 1; half its width (34) is the radius of the particle test.
    static inline platform::Vec2 SIZE{68, 68};

    // --- Settings (template) ---
    float moveForce = 365;
    float maxSpeed = 150;  // world units per second; goal lines raise it up to 400
    float jumpForce = 150; // the impulse applied is jumpForce / 60
    std::shared_ptr<platform::AudioClip> sound_dead;
    std::vector<std::shared_ptr<platform::AudioClip>> sound_cross_goal;

    // --- State ---
    int goal_mark = -1;     // mark of the last goal line counted
    bool jump = false;      // a jump is pending for the next physics step
    bool flagDead = true;   // the death sequence has not run yet
    float xDirection = 1;   // always to the right
    platform::Ref<platform::SpriteRenderer> sr;  // the visual child's sprite
    platform::Ref<platform::CircleCollider2D> c_collider;
    platform::Ref<platform::TrailRenderer> tr;
    platform::Ref<HeroShield> hero_shield;
    platform::Ref<HeroMagnet> hero_magnet;
    platform::Ref<platform::ParticleSystem> particles_blood;  // the child "blood": a death's burst
    platform::Ref<platform::ParticleSystem> particles_dust;   // the child "dust": a jump from the floor
    platform::Color deathColor{1, 1, 1, 1};  // the skin's own colour, for the burst and the ring
    float squash = 0;                        // game time left of the jump's squash (visual only)
    float tempGravity = 0;  // gravity scale saved by Freeze, restored when the run starts
    float rngMass = 1;      // mass multiplier applied once at creation
    OnDie onDie;            // set by the hero manager; called at most once, then cleared

    bool isDead() const { return _isDead; }
    float grow() const { return _grow; }
    // Changes the number only; Grow and SetGrow also rescale.
    void grow(float g) { _grow = g; }
    platform::Rigidbody2D* rb2d() const;
    void rb2d(platform::Rigidbody2D* body);

    // --- Hooks ---
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    // --- Operations ---
    void Morphosis();
    void Freeze();
    void Grow(float g);
    void SetGrow(float g);
    // `by`: what dealt the hit, named in the trace when the hit kills (kept as it is when empty).
    void TakeHit(bool forceDead, const std::string& by = {});
    const std::string& hitBy() const { return hitBy_; }
    void ShieldUp();
    void MagnetUp();
    void MagnetDown();
    void OnStartGame();

    // Names the hero in the trace; ids are not reused until ResetTraceIds (a fresh game).
    int traceId() const { return traceId_; }
    static void ResetTraceIds() { nextTraceId_ = 0; }
    // The next id, kept aside while another game runs in the same process (a replay watched).
    static int nextTraceId() { return nextTraceId_; }
    static void SetNextTraceId(int id) { nextTraceId_ = id; }

private:
    void Die();
    void Garbage();
    void Rescale();
    void ReportEnd();
    platform::Transform* Visual() const;
    // The sprite's own object under the visual: squashed on a jump while the visual shakes.
    platform::Transform* Body() const;
    void JumpFeedback();

    bool _isDead = false;
    float _grow = 1;
    platform::Ref<platform::Rigidbody2D> _rb2d;
    platform::Event<>::Token startToken_ = 0;
    int traceId_ = 0;
    std::string hitBy_;  // what dealt the fatal hit, for the trace
    static inline int nextTraceId_ = 0;
};

}  // namespace game
