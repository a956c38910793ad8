/*
 * Drives one player ball from creation to its end. Awake gathers the components and hides the ball
 * at zero scale, and Start puts on the selected skin. Physics steps push it, cut its speed, jump
 * and collect, while frame updates play the squash, read the touch and settle the end. TakeHit
 * only marks the hero dead; a later Update of a live run calls Die, which plays the end once, and
 * the object stays until the view passes it and Garbage destroys it. Both ends go through
 * ReportEnd, so the manager hears of each hero once.
 */
#include "game/hero/Hero.h"

#include <climits>
#include <cmath>

#include "game/flow/GameManager.h"
#include "game/flow/GameWorld.h"
#include "game/frontend/SkinsManager.h"
#include "game/hazards/Spikle.h"
#include "game/hero/EffectManager.h"
#include "game/hero/HeroMagnet.h"
#include "game/hero/HeroManager.h"
#include "game/hero/HeroShield.h"
#include "game/level/GoalLine.h"
#include "game/level/Ticle.h"
#include "game/level/View.h"
#include "game/music/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/Tween.h"

namespace game {

using platform::Random::Range;

namespace {
void PlaySingle(const std::shared_ptr<platform::AudioClip>& clip) {
    if (SoundManager* s = SoundManager::instance()) s->PlaySingle(clip);
}
// The particle under the hero. Particles move only by physics, which left the world in step
// with the transforms at the end of the last step, so the query skips the sync of every
// body and collider that a query makes by default (with a crowd of heroes that sync, once per
// hero per step, is most of a frame).
platform::RaycastHit2D TicleUnder(platform::Vec2 at, float radius, int mask) {
    // The sync setting belongs to the whole world, so its old value is put back after the query;
    // left off, it would change later queries too.
    platform::PhysicsWorld& w = platform::PhysicsWorld::Of(platform::Host::Current());
    bool sync = w.autoSyncTransforms();
    w.SetAutoSyncTransforms(false);
    // A circle cast with no direction and no length is an overlap test at one spot, and it yields
    // a single hit.
    platform::RaycastHit2D hit = w.CircleCast(at, radius, {0, 0}, 0, mask);
    w.SetAutoSyncTransforms(sync);
    return hit;
}

// Without a game manager the run counts as not live, so heroes get no push and take no touches.
bool Running() {
    GameManager* gm = GameManager::instance();
    return gm && gm->running();
}
}  // namespace

platform::Rigidbody2D* Hero::rb2d() const { return _rb2d.get(); }
void Hero::rb2d(platform::Rigidbody2D* body) { _rb2d.Reset(body); }

// Found by position: the visual has to stay the first child of the hero, and the body the first
// child of the visual.
platform::Transform* Hero::Visual() const {
    return transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
}

platform::Transform* Hero::Body() const {
    platform::Transform* v = Visual();
    return v && v->childCount() > 0 ? v->GetChild(0) : nullptr;
}

namespace {
// Looks at direct children only and stops at the first with the name, even when that one has no
// emitter and the result is null.
platform::ParticleSystem* ChildEmitter(platform::GameObject& o, const char* name) {
    for (int i = 0; i < o.transform().childCount(); ++i) {
        platform::GameObject& c = o.transform().GetChild(i)->gameObject();
        if (c.name() == name) return c.GetComponent<platform::ParticleSystem>();
    }
    return nullptr;
}
// How long the squash of a jump lasts and how far it goes: quick, so it never hides a landing.
constexpr float kSquashTime = 0.22f;
constexpr float kSquashDepth = 0.3f;
}  // namespace

void Hero::Awake() {
    platform::GameObject& o = gameObject();
    traceId_ = ++nextTraceId_;
    sr.Reset(o.GetComponentInChildren<platform::SpriteRenderer>(true));
    c_collider.Reset(o.GetComponent<platform::CircleCollider2D>());
    _rb2d.Reset(o.GetComponent<platform::Rigidbody2D>());
    tr.Reset(o.GetComponent<platform::TrailRenderer>());
    hero_shield.Reset(o.GetComponentInChildren<HeroShield>(true));
    hero_magnet.Reset(o.GetComponentInChildren<HeroMagnet>(true));
    particles_blood.Reset(ChildEmitter(o, "blood"));
    if (!particles_blood) particles_blood.Reset(o.GetComponentInChildren<platform::ParticleSystem>(true));
    particles_dust.Reset(ChildEmitter(o, "dust"));
    rngMass = 1;
    if (_rb2d) _rb2d->SetMass(_rb2d->mass() * rngMass);
    // Zero scale hides the ball until Grow or SetGrow calls Rescale, which the manager's Spawn
    // does right after creating it.
    transform().SetLocalScale({0, 0, 0});
    if (tr) {
        tr->sortingLayerName = "Hero";
        tr->sortingOrder = -1;
    }
    if (platform::Transform* v = Visual()) {
        // Named draws: the order in which a call's arguments are evaluated is unspecified.
        float duration = Range(2.0f, 2.5f);
        float strength = Range(0.15f, 0.2f);
        float randomness = Range(60.0f, 80.0f);
        // The shake repeats without a practical end, so Die has to kill it before shrinking the
        // same visual.
        platform::Tween::ShakeScale(*v, duration, strength, 2, randomness).SetLoops(INT_MAX);
    }
}

// The callback captures this, so OnDisable has to drop the subscription with the token kept here.
void Hero::OnEnable() {
    startToken_ = GameManager::onStartGame.Subscribe([this] { OnStartGame(); });
}

void Hero::Start() { Morphosis(); }

void Hero::FixedUpdate() {
    if (!Running() || _isDead || !_rb2d) return;
    platform::Rigidbody2D& rb = *_rb2d;
    platform::Vec2 v = rb.velocity();
    // The product is the speed along the running direction: a hero knocked back to -20 still gets
    // the push, since -20 is below the cap.
    if (xDirection * v.x < maxSpeed) rb.AddForce({moveForce * xDirection, 0});
    // Any excess (a collision, a spawn velocity) is cut in the same step.
    if (std::fabs(v.x) > maxSpeed) rb.SetVelocity({v.x >= 0 ? maxSpeed : -maxSpeed, v.y});
    // The velocity is read again in here because the cut above may have changed it; writing back
    // the old x would undo the cut.
    if (jump) {
        // From zero vertical speed: a jump while falling is as high as one from rest.
        v = rb.velocity();
        // Almost no vertical speed stands in for resting on something; a jump in mid-fall gets no
        // dust or squash.
        if (std::fabs(v.y) < 1) JumpFeedback();
        rb.SetVelocity({v.x, 0});
        // An impulse acts at once, whatever the step length; with the default 150 it is 2.5.
        rb.AddForce({0, jumpForce / 60.0f}, platform::ForceMode2D::Impulse);
        jump = false;
    }
    const int mask = platform::LayerMask::GetMask({"Ticle"});
    platform::Vec2 at = transform().position().xy();
    // The radius stays 34 at every grow, so a small ball collects as widely as a big one, one
    // particle per step.
    if (platform::RaycastHit2D hit = TicleUnder(at, SIZE.x * 0.5f, mask)) {
        Ticle* t = hit.collider->gameObject().GetComponent<Ticle>();
        // The collected flag lets a particle feed one hero only, even when two overlap it.
        if (t && !t->isCollect()) {
            if (HeroManager* hm = HeroManager::instance()) hm->GrowOne(2, *this);
            t->isCollect(true);
            // _grow is read after GrowOne, so a particle that causes a split is traced with 0.5.
            platform::Trace::Current().Emit("collect", {{"x", at.x}, {"y", at.y}, {"grow", _grow}});
        }
    }
}

void Hero::Update() {
    if (platform::Transform* body = Body()) {
        // Wide and flat at the push, back to round by the end: a squash that springs.
        float k = 0;
        if (squash > 0) {
            squash = std::max(0.0f, squash - platform::Time::deltaTime());
            float t = 1 - squash / kSquashTime;
            // A fading cosine over three quarters of a turn. At t = 0, k is 0.3 (1.3 wide, 0.7
            // high); at 1/3 it crosses zero; at 2/3 it is -0.1 (0.9 wide, 1.1 high); at 1 it is
            // zero again.
            k = kSquashDepth * std::cos(t * platform::kPi * 1.5f) * (1 - t);
        }
        body->SetLocalScale({1 + k, 1 - k, 1});
    }
    if (!Running()) return;
    // Tested before death, so a dead hero is destroyed as well once the view passes it; until then
    // Die is called each frame and returns at its flag.
    if (view::LeftBehind(transform().position().x, SIZE.x * 0.5f)) {
        Garbage();
    } else if (_isDead) {
        Die();
    } else if (platform::Input::GetPointerDown()) {
        // Only a flag, consumed by the next physics step: two touches before that step make one
        // jump.
        jump = true;
    }
}

void Hero::OnDisable() {
    GameManager::onStartGame.Unsubscribe(startToken_);
    startToken_ = 0;
}

void Hero::OnCollisionEnter2D(const platform::Collision2D& collision) {
    platform::GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag("Spikle")) {
        // A dead hero must not take a spikle with it. A live one does, even when its shield
        // absorbs the hit.
        if (_isDead) return;
        if (Spikle* spikle = other->GetComponent<Spikle>()) spikle->isDead(true);
        hitBy_ = other->name();
        TakeHit(false);
    } else if (other->CompareTag("Spike")) {
        // Keeps the name of the fatal hit from being overwritten between TakeHit and the trace in
        // Die.
        if (!_isDead) hitBy_ = other->name();
        TakeHit(false);
    }
}

void Hero::OnTriggerEnter2D(platform::Collider2D& other) {
    platform::GameObject& o = other.gameObject();
    if (!o.CompareTag("Goal") || _isDead) return;
    GoalLine* line = o.GetComponent<GoalLine>();
    // Entering the same line again counts nothing. The mark is kept per hero, so each hero that
    // crosses scores for itself.
    if (!line || line->mark == goal_mark) return;
    goal_mark = line->mark;
    if (platform::Transform* v = Visual()) platform::Tween::ShakeScale(*v, 0.5f, 0.5f, 10, Range(60.0f, 80.0f));
    // From 150 the cap reaches 400 after 25 lines; later lines still score but no longer speed the
    // hero up.
    if (maxSpeed < 400) {
        maxSpeed += 10;
        if (EffectManager* e = EffectManager::instance()) e->AddAccelEffect(goal_mark);
    }
    if (GameWorld* w = GameWorld::instance()) w->AddScore();
    if (EffectManager* e = EffectManager::instance()) e->AddGotOneEffect(transform().position());
    // The index must stay below the size, so an empty list is skipped and the integer Range has to
    // leave out its upper end.
    if (!sound_cross_goal.empty())
        PlaySingle(sound_cross_goal[static_cast<size_t>(Range(0, static_cast<int>(sound_cross_goal.size())))]);
    platform::Trace::Current().Emit("goal", {{"mark", goal_mark}, {"hero", traceId_},
                                             {"maxSpeed", maxSpeed}});
}

// Runs at Start and again for live heroes through HeroManager::Morphosis, so it may only set
// looks, not state of the run.
void Hero::Morphosis() {
    // Without a catalogue (tests of a bare hero) the template's look stays.
    SkinsManager* skins = SkinsManager::instance();
    const SkinDTO* skin = skins ? skins->GetSelectedSkin() : nullptr;
    if (!skin) return;
    if (tr) {
        tr->startColor = skin->trail_color;
        tr->endColor = {skin->trail_color.r, skin->trail_color.g, skin->trail_color.b, 0};
    }
    if (sr && skin->game_skin) sr->sprite = skin->game_skin;
    deathColor = {skin->trail_color.r, skin->trail_color.g, skin->trail_color.b, 1};
    if (particles_blood) particles_blood->startColor = deathColor;
    if (particles_dust) particles_dust->startColor = {1, 1, 1, 0.55f};
}

void Hero::JumpFeedback() {
    squash = kSquashTime;
    if (particles_dust) particles_dust->Emit(7);
}

// Call it once before the run starts: a second call would save the zero set here and the real
// gravity would be lost.
void Hero::Freeze() {
    if (!_rb2d) return;
    tempGravity = _rb2d->gravityScale();
    _rb2d->SetGravityScale(0);
}

// Expects an earlier Freeze, since tempGravity is 0 until then. The pending jump makes the run
// open with a hop.
void Hero::OnStartGame() {
    if (_rb2d) _rb2d->SetGravityScale(tempGravity);
    jump = true;
}

void Hero::Rescale() {
    if (tr) {
        // At grow 0.5 the trail is 27.2 wide and lasts 0.3 s.
        tr->startWidth = _grow * SIZE.x * 0.8f;
        tr->time = _grow * 0.6f;
    }
    transform().SetLocalScale({_grow, _grow, _grow});
}

// Takes hundredths and adds them: Grow(2) turns 0.50 into 0.52. SetGrow takes the new value
// itself.
void Hero::Grow(float g) {
    _grow = _grow + g * 0.01f;
    Rescale();
}

void Hero::SetGrow(float g) {
    _grow = g;
    Rescale();
    // The punch works on the visual, so it leaves the hero's own scale equal to _grow.
    if (platform::Transform* v = Visual()) platform::Tween::PunchScale(*v, {0.5f, 0.5f, 0.5f}, 0.5f, 10, 1);
}

// A raised shield is spent in either case, but forceDead lets the hit kill all the same. Death is
// only marked here; effects and the report wait for Die.
void Hero::TakeHit(bool forceDead, const std::string& by) {
    if (_isDead) return;
    if (hero_shield && hero_shield->_isUp) {
        hero_shield->ShieldDown();
        if (!forceDead) return;
    }
    if (!by.empty()) hitBy_ = by;
    if (hero_magnet) hero_magnet->MagnetDown();
    int dead = platform::LayerMask::NameToLayer("HeroDead");
    // A negative index means the project has no such layer, and the hero then keeps its own.
    if (dead >= 0) gameObject().SetLayer(dead);
    if (tr) tr->SetEnabled(false);
    _isDead = true;
}

void Hero::ShieldUp() {
    if (hero_shield) hero_shield->ShieldUp();
}
void Hero::MagnetUp() {
    if (hero_magnet) hero_magnet->MagnetUp();
}
void Hero::MagnetDown() {
    if (hero_magnet) hero_magnet->MagnetDown();
}

void Hero::ReportEnd() {
    if (!onDie) return;
    // Moved out and cleared before the call, so a report made again from inside the callback finds
    // nothing to call.
    OnDie cb = std::move(onDie);
    onDie = nullptr;
    cb(*this);
}

void Hero::Die() {
    // flagDead is true until the sequence has run; Update comes here on each live frame of a dead
    // hero.
    if (!flagDead) return;
    flagDead = false;
    if (platform::Transform* v = Visual()) {
        platform::Tweens::Kill(*v, true);
        platform::Tween::Scale(*v, {0, 0, 0}, 0.3f).SetEase(platform::Ease::OutCubic);
    }
    // A burst that reads on the dark level at every size: a small ball still throws a dozen.
    if (particles_blood) particles_blood->Emit(static_cast<int>(std::floor(30 * _grow)) + 14);
    if (EffectManager* e = EffectManager::instance())
        e->AddDeathEffect(transform().position(), deathColor, _grow);
    // With the collider off the dead ball touches nothing more, while its object stays so that the
    // shrink and burst can play.
    if (c_collider) c_collider->SetEnabled(false);
    if (_rb2d) _rb2d->Sleep();
    platform::Vec3 p = transform().position();
    platform::Trace::Current().Emit("hero_die", {{"how", "hit"}, {"by", hitBy_}, {"x", p.x}, {"y", p.y}, {"hero", traceId_}});
    // The manager drops the hero from its list here and may end the run.
    ReportEnd();
    PlaySingle(sound_dead);
}

void Hero::Garbage() {
    // A set onDie means the end is still unreported, so a hero already killed by a hit is not
    // traced twice. The test has to come before ReportEnd, which clears it.
    if (onDie) {
        platform::Vec3 p = transform().position();
        platform::Trace::Current().Emit("hero_die",
                                        {{"how", "left behind"}, {"x", p.x}, {"y", p.y}, {"hero", traceId_}});
    }
    ReportEnd();
    platform::Destroy(gameObject());
}

}  // namespace game
