/*
 * Keeps the list of live heroes and acts on them as a group. Heroes enter it through Spawn, called
 * for the first hero and for splits, and leave it through OnDie, which Spawn hooks into each one;
 * when the list runs empty, the run ends. GrowOne serves a hero that collected a particle, while
 * GrowAll, ShieldAll and MagnetAll walk a snapshot from Heroes. The camera asks GetPlayer whom to
 * follow.
 */
#include "game/hero/HeroManager.h"

#include <algorithm>
#include <cmath>

#include "game/flow/CameraFollow.h"
#include "game/flow/FindOnce.h"
#include "game/flow/GameManager.h"
#include "game/frontend/GuiManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroMagnet.h"
#include "game/hero/HeroShield.h"
#include "game/level/View.h"
#include "game/music/SoundManager.h"
#include "platform/core/Host.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

namespace {
void PlaySingle(const std::shared_ptr<platform::AudioClip>& clip) {
    if (SoundManager* s = SoundManager::instance()) s->PlaySingle(clip);
}
}  // namespace

HeroManager* HeroManager::instance() { return FindOnce(_instance); }

void HeroManager::Awake() {
    // The layer has to be looked up before FirstSpawn, which parents the new hero to it.
    layerHero.Reset(platform::FindObject("layer_hero"));
    arrHero.clear();
    FirstSpawn(false);
    if (CameraFollow* cf = CameraFollow::instance()) cf->getPlayer = [this] { return GetPlayer(); };
}

// Played here and not in the hero, so one touch gives one sound however many heroes jump.
void HeroManager::Update() {
    GameManager* gm = GameManager::instance();
    // The game manager updates first on this object: the touch that starts the run has already
    // made it live, but it was not a hop.
    if (!GuiManager::mouseOnSound && gm && gm->running() && !gm->StartedThisFrame() &&
        platform::Input::GetPointerDown())
        PlaySingle(sound_hop);
}

// The delayed call of MagnetAll arrives by name, so this text has to match the one given to
// Invoke.
void HeroManager::OnMessage(std::string_view name) {
    if (name == "MagnetDown") MagnetDown();
}

// Looks for a free height at the camera's x, stepping outwards by half a ball. With an extent of
// 360 the bound is 296, so heights up to 272 either way are tried; if all are blocked, the hero
// stands at 0 anyway. An extent of 0 gives a bound of -64, which even height 0 exceeds, so the
// search ends at once.
void HeroManager::FirstSpawn(bool isInmune) {
    float x = view::CameraX();
    CameraFollow* cf = CameraFollow::instance();
    // Zero until the camera has measured the view, so the first hero of a load stands at 0.
    float bound = (cf ? cf->camVertExtent() : 0.0f) - 64.0f;
    int mask = platform::LayerMask::GetMask({"Block", "Spikle", "Spike", "Cross"});
    float step = Hero::SIZE.y * 0.5f;
    float y = 0;
    for (int i = 0;; ++i) {
        // 0, +34, -34, +68, -68, ...: upward first.
        int k = (i + 1) / 2;
        y = (i % 2 == 1 ? 1.0f : -1.0f) * static_cast<float>(k) * step;
        if (i == 0) y = 0;
        if (std::fabs(y) > bound) {
            y = 0;
            break;
        }
        if (!platform::Physics2D::CircleCast({x, y}, Hero::SIZE.x * 0.5f, {0, 0}, 0, mask)) break;
    }
    // Frozen, so it hangs in place until the start event restores its gravity.
    Spawn({x, y, 0}, 0.5f, {0, 0, 0}, lastSpeed, true);
    // front() is the new hero only if the list was empty before the spawn; it is still empty when
    // Spawn failed.
    if (isInmune && !arrHero.empty())
        if (Hero* h = arrHero.front().get()) h->ShieldUp();
}

// Returns null when there is no template or it carries no Hero. A speed of 0 keeps the template's
// cap. SetGrow is needed for the ball to show at all, as Awake leaves it at zero scale.
Hero* HeroManager::Spawn(platform::Vec3 p, float g, platform::Vec3 v, float speed, bool freeze) {
    if (!hero) return nullptr;
    platform::GameObject& o =
        platform::Instantiate(*hero, p, 0, layerHero ? &layerHero->transform() : nullptr);
    Hero* h = o.GetComponent<Hero>();
    if (!h) return nullptr;
    h->onDie = [this](Hero& dead) { OnDie(dead); };
    if (freeze) h->Freeze();
    h->SetGrow(g);
    if (speed != 0) h->maxSpeed = speed;
    if (platform::Rigidbody2D* rb = h->rb2d()) rb->SetVelocity({v.x, v.y});
    arrHero.emplace_back(h);
    platform::Trace::Current().Emit("hero_spawn", {{"hero", h->traceId()}, {"x", p.x}, {"y", p.y}, {"grow", g}, {"maxSpeed", h->maxSpeed},
                                                   {"freeze", freeze}, {"count", arrHero.size()}});
    return h;
}

// Picks the hero farthest right; on a tie the earlier one stays. The comparison starts from 0, so
// if no x is above that, the first entry is taken.
platform::GameObject* HeroManager::GetPlayer() {
    if (arrHero.empty()) return nullptr;
    float best = 0;
    size_t index = 0;
    for (size_t i = 0; i < arrHero.size(); ++i) {
        Hero* h = arrHero[i].get();
        if (!h) continue;
        float x = h->transform().position().x;
        if (x > best) {
            best = x;
            index = i;
        }
    }
    Hero* h = arrHero[index].get();
    return h ? &h->gameObject() : nullptr;
}

// The hero's object still exists during this call; only its handle goes.
void HeroManager::OnDie(Hero& o) {
    auto it = std::find_if(arrHero.begin(), arrHero.end(), [&](const platform::Ref<Hero>& r) { return r.get() == &o; });
    if (it != arrHero.end()) arrHero.erase(it);
    // Handles to heroes destroyed without a report (a scene unload) are dropped too.
    std::erase_if(arrHero, [](const platform::Ref<Hero>& r) { return !r; });
    if (arrHero.empty())
        if (GameManager* gm = GameManager::instance()) gm->EndGame();
}

void HeroManager::Morphosis() {
    for (Hero* h : Heroes()) h->Morphosis();
}

platform::Vec2 HeroManager::SplitDirection() {
    platform::Vec2 d = platform::Random::insideUnitCircle();
    float len = d.magnitude();
    // Guards the division: a draw almost at the centre gives no direction, and the new hero then
    // starts on top of the old one.
    if (len <= 0.00001f) return {0, 0};
    return d / len;
}

// At 0.02 a particle, a hero goes from 0.5 to the limit of 0.8 in about fifteen. Both halves then
// continue at 0.5, the new one 34 units away with the same velocity and cap.
void HeroManager::GrowOne(float gd, Hero& h) {
    h.Grow(gd);
    if (h.grow() < 0.8f) return;
    h.SetGrow(0.5f);
    platform::Vec2 d = SplitDirection();
    platform::Vec3 hp = h.transform().position();
    platform::Vec3 p{hp.x + d.x * Hero::SIZE.x * 0.5f, hp.y + d.y * Hero::SIZE.x * 0.5f, hp.z};
    platform::Vec2 v = h.rb2d() ? h.rb2d()->velocity() : platform::Vec2{};
    Spawn(p, 0.5f, {v.x, v.y, 0}, h.maxSpeed, false);
    PlaySingle(sound_split);
    // Remembered so that a later FirstSpawn continues at the speed reached.
    lastSpeed = h.maxSpeed;
    platform::Trace::Current().Emit("split", {{"x", hp.x}, {"y", hp.y}, {"count", arrHero.size()}});
}

// Splits are noted first and spawned after the loop, so only heroes live at the call grow. A hero
// at 0.7 given 60 reaches 1.3 and becomes two of 0.65. However many split, the sound plays once.
void HeroManager::GrowAll(float gd) {
    std::vector<HeroData> pending;
    for (Hero* h : Heroes()) {
        h->Grow(gd);
        if (h->grow() >= 1.2f) {
            h->SetGrow(h->grow() * 0.5f);
            platform::Vec2 v = h->rb2d() ? h->rb2d()->velocity() : platform::Vec2{};
            pending.emplace_back(h->transform().position().xy(), h->grow(), v, h->maxSpeed);
        }
    }
    for (const HeroData& r : pending) {
        platform::Vec2 d = SplitDirection();
        Spawn({r.p.x + d.x * Hero::SIZE.x * 0.5f, r.p.y + d.y * Hero::SIZE.x * 0.5f, 0}, r.g, {r.v.x, r.v.y, 0},
              r.speed, false);
    }
    if (!pending.empty()) PlaySingle(sound_split);
}

// Reaches only heroes live now; one split off later is a fresh copy of the template.
void HeroManager::ShieldAll() {
    for (Hero* h : Heroes())
        if (h->hero_shield) h->hero_shield->ShieldUp();
}

void HeroManager::MagnetAll(float dur) {
    for (Hero* h : Heroes())
        if (h->hero_magnet) h->hero_magnet->MagnetUp();
    // Restarts the time instead of letting the first timer run out: magnets of 12 taken at 0 and
    // 10 end at 22, not at 12.
    CancelInvoke("MagnetDown");
    Invoke("MagnetDown", dur);
}

void HeroManager::MagnetDown() {
    for (Hero* h : Heroes())
        if (h->hero_magnet) h->hero_magnet->MagnetDown();
}

// A copy, so callers may spawn while walking it. The pointers are for use at once, not for
// keeping.
std::vector<Hero*> HeroManager::Heroes() const {
    std::vector<Hero*> out;
    out.reserve(arrHero.size());
    for (auto& r : arrHero)
        if (Hero* h = r.get()) out.push_back(h);
    return out;
}

}  // namespace game
