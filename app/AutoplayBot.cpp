#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/flow/CameraFollow.h"
#include "game/flow/GameManager.h"
#include "game/frontend/GuiManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace app {

namespace {

using platform::Vec2;

// What a hero does on its own, as its physics step and its drive make it move.
struct Body {
    Vec2 p, v;
    float r = 17;       // collider radius
    float cap = 150;    // speed cap
    float accel = 0;    // drive force / mass
    float gravity = 0;  // world gravity × gravity scale (negative: down)
    float drag = 0;
    float jumpV = 0;    // vertical speed right after a jump
};

struct Outcome {
    bool dead = false;
    float t = 0;  // seconds survived within the horizon
    float x = 0;  // x reached
};

struct Masks {
    int block = 0, hazard = 0;
};

Masks LayerMasks() {
    Masks m;
    m.block = platform::LayerMask::GetMask({"Block", "Cross"});
    m.hazard = platform::LayerMask::GetMask({"Spike", "Spikle"});
    return m;
}

bool Hits(Vec2 p, float r, int mask) { return mask && platform::Physics2D::OverlapCircle(p, r, mask) != nullptr; }

// Rolls the body forward the way its fixed steps move it (drive, cap, jump, then gravity and
// drag), jumping at step `jumpAt` (never when negative). Blocks stop the ball along the axis
// it met them on; a spike or spikle ends the roll, and so does falling behind the view, whose
// left edge moves right at least at `camSpeed`.
Outcome Roll(const Masks& m, Body b, int jumpAt, int jumpAgain, int steps, float dt, float leftEdge,
             float camSpeed) {
    const int both = m.block | m.hazard;
    const float damp = 1.0f / (1.0f + dt * b.drag);
    const float reach = b.r * 1.1f;  // brushing past a spike is a risk worth avoiding
    const float body = b.r * 0.9f;   // resting on a block is not a collision
    for (int i = 0; i < steps; ++i) {
        float t = dt * static_cast<float>(i);
        if (b.v.x < b.cap) b.v.x += b.accel * dt;
        if (b.v.x > b.cap) b.v.x = b.cap;
        if (i == jumpAt || i == jumpAgain) b.v.y = b.jumpV;
        b.v.y += b.gravity * dt;
        b.v = b.v * damp;
        Vec2 np = b.p + b.v * dt;
        if (std::fabs(np.y) > 320 || np.x + b.r < leftEdge + camSpeed * t) return {true, t, np.x};
        if (platform::Collider2D* c = platform::Physics2D::OverlapCircle(np, reach, both)) {
            if ((1 << c->gameObject().layer()) & m.hazard) return {true, t, np.x};
            if (Hits(np, reach, m.hazard)) return {true, t, np.x};
            if (Hits(np, body, m.block)) {
                Vec2 horizontal{np.x, b.p.y}, vertical{b.p.x, np.y};
                if (!Hits(horizontal, body, m.block)) {
                    np = horizontal;  // landed, or met the ceiling
                    b.v.y = 0;
                } else if (!Hits(vertical, body, m.block)) {
                    np = vertical;  // met a wall
                    b.v.x = 0;
                } else {
                    np = b.p;
                    b.v = {};
                }
            }
        }
        b.p = np;
    }
    return {false, dt * static_cast<float>(steps), b.p.x};
}

float Score(const Outcome& o, float x0, float horizon) {
    // Surviving counts most; between survivors, the one that got further.
    return (o.dead ? o.t : horizon + 1.0f) + 0.0005f * (o.x - x0);
}

bool ReadBody(game::Hero& h, Body& out) {
    platform::Rigidbody2D* rb = h.rb2d();
    if (!rb || rb->mass() <= 0) return false;
    out.p = h.transform().position().xy();
    out.v = rb->velocity();
    out.r = 34.0f * h.grow();
    if (auto* c = h.gameObject().GetComponent<platform::CircleCollider2D>())
        out.r = c->radius() * std::fabs(h.transform().lossyScale().x);
    out.cap = h.maxSpeed;
    out.accel = h.moveForce / rb->mass();
    out.gravity = platform::Physics2D::gravity().y * rb->gravityScale();
    out.drag = rb->drag();
    out.jumpV = h.jumpForce / 60.0f / rb->mass();
    return true;
}

}  // namespace

void AutoplayBot::Attach(platform::ScriptedInput& input) {
    input_ = &input;
    input.SetFrameHook([this](platform::Host& host) { OnFrame(host); });
}

void AutoplayBot::Click(platform::Host& host, const char* id) {
    // Clicks queued for this frame are delivered right after the frame hook.
    if (input_) input_->ClickAt(host.time().frameCount, id);
}

void AutoplayBot::OnFrame(platform::Host& host) {
    game::GameManager* gm = game::GameManager::instance();
    game::GuiManager* gui = game::GuiManager::instance();
    if (!gm) return;
    if (CopeWithAds(host)) return;
    const std::string& screen = gui ? gui->screen() : std::string();
    const std::string& state = gm->state();
    long long frame = host.time().frameCount;

    int key = 0;
    if (screen == "portada") key = 1;
    else if (screen == "continue") key = 2;
    else if (screen == "gameover") key = 3;
    else if (state == "Waiting") key = 4;
    else if (state == "Live") key = 5;
    if (key != lastScreenKey_) {
        lastScreenKey_ = key;
        screenSince_ = frame;
    }
    bool settled = frame - screenSince_ >= settings_.uiDelayFrames;

    switch (key) {
        case 1:
            if (settled) Click(host, "btnPortadaPlay"), screenSince_ = frame;
            return;
        case 2:
            if (settled && gm->lives <= 0 && RewardedContinueOffered(host)) {
                AskRewarded(host, "btn-continue-watch");
            } else if (settled) {
                Click(host, "btn-continue-close"), screenSince_ = frame;
            }
            return;
        case 3:
            if (settled && RewardedContinueOffered(host)) {
                AskRewarded(host, "btn-continue");
            } else if (settled) {
                Click(host, "btn-go-retry");
                stats_.retries += 1;
                screenSince_ = frame;
            }
            return;
        case 4:
            if (settled && host.time().timeScale > 0) {
                host.pointer().pressed = true;
                host.pointer().held = true;
                stats_.runsStarted += 1;
                screenSince_ = frame;
            }
            return;
        case 5:
            break;
        default:
            return;
    }
    if (!gm->running()) return;
    if (frame < nextDecision_) return;
    nextDecision_ = frame + settings_.decideEvery;
    if (DecideJump()) {
        host.pointer().pressed = true;
        host.pointer().held = true;
        stats_.touches += 1;
        // A jump needs a moment to show in the body's speed before it is judged again.
        nextDecision_ = frame + std::max(settings_.decideEvery, 3);
    }
}

bool AutoplayBot::CopeWithAds(platform::Host& host) {
    auto* network = host.GetService<platform::ads::AdNetwork>();
    if (!network) return false;
    long long frame = host.time().frameCount;
    if (!network->fullScreenShowing()) {
        if (adSeen_) {
            // Give what the ad leads to (a continuation, the reward's 0.5 s) time to land.
            adSeen_ = false;
            adHoldUntil_ = frame + 2 * settings_.uiDelayFrames;
        }
        return frame < adHoldUntil_;
    }
    if (!adSeen_) {
        adSeen_ = true;
        adTapped_ = ++adsSeen_ % 2 == 1;  // every other ad gets a tap on its card
    }
    auto tap = [&host](float x, float y) {
        host.pointer().position = {x, y};
        host.pointer().pressed = true;
        host.pointer().held = true;
    };
    bool rewardDone = network->showingKind() != platform::ads::AdKind::Rewarded ||
                      network->shownFor() >= network->settings().rewardAfter + 0.25f;
    float x = 0, y = 0;
    if (!adTapped_ && network->shownFor() > 0.5f && network->CardCentre(x, y)) {
        tap(x, y);
        adTapped_ = true;
        stats_.adTaps += 1;
    } else if (network->closable() && rewardDone && network->shownFor() > 0.3f && network->CloseButtonCentre(x, y)) {
        tap(x, y);
        stats_.adsClosed += 1;
    }
    return true;
}

void AutoplayBot::AskRewarded(platform::Host& host, const char* id) {
    long long frame = host.time().frameCount;
    Click(host, id);
    rewardedLoad_ = host.scene().loadCount();
    stats_.rewardedAsked += 1;
    adHoldUntil_ = frame + settings_.uiDelayFrames;  // the ad opens in the next frame or two
    screenSince_ = frame;
}

bool AutoplayBot::RewardedContinueOffered(platform::Host& host) const {
    game::AdsManager* ads = game::AdsManager::instance();
    if (!ads || !ads->RewardedOffered() || rewardedLoad_ == host.scene().loadCount()) return false;
    game::AdmobAdsManager* adapter = ads->admobAds.get();
    return adapter && adapter->_rewardedAd && adapter->_rewardedAd->CanShowAd();
}

bool AutoplayBot::DecideJump() {
    game::HeroManager* hm = game::HeroManager::instance();
    if (!hm) return false;
    std::vector<game::Hero*> heroes;
    for (game::Hero* h : hm->Heroes())
        if (!h->isDead()) heroes.push_back(h);
    if (heroes.empty()) return false;
    std::sort(heroes.begin(), heroes.end(), [](game::Hero* a, game::Hero* b) {
        return a->transform().position().x > b->transform().position().x;
    });
    if (static_cast<int>(heroes.size()) > settings_.heroesConsidered)
        heroes.resize(static_cast<size_t>(settings_.heroesConsidered));

    const float dt = settings_.step;
    const int steps = std::max(1, static_cast<int>(settings_.horizon / dt + 0.5f));
    // A touch now reaches the body one or two fixed steps later (the hero reads it in Update).
    const int latency = 1;
    const int delays[] = {latency + 5, latency + 10, latency + 18, -1};  // wait a little, or not at all
    float leftEdge = -1e9f;
    if (platform::Transform* cam = game::CameraFollow::MainCameraTransform())
        if (game::CameraFollow* cf = game::CameraFollow::instance()) leftEdge = cam->position().x - cf->camHorzExtent();
    // With the leader held back, the camera still moves on at about 150 / speed / 0.15 = 125 u/s.
    const float camSpeed = 125;
    const Masks masks = LayerMasks();
    // One sync for the whole decision (blocks placed this frame count), not one per query.
    platform::PhysicsWorld& world = platform::PhysicsWorld::Of(platform::Host::Current());
    world.SyncTransforms();
    const bool autoSync = world.autoSyncTransforms();
    world.SetAutoSyncTransforms(false);
    // Each first jump is judged with the best of no second jump or one a little later, as a
    // player would plan a landing.
    const int again[] = {-1, 16, 26};
    auto bestWith = [&](const Body& b, int first) {
        float best = -1e9f;
        for (int a : again) {
            if (first < 0 && a >= 0) break;
            int second = a < 0 ? -1 : first + a;
            best = std::max(best, Score(Roll(masks, b, first, second, steps, dt, leftEdge, camSpeed), b.p.x,
                                        settings_.horizon));
        }
        return best;
    };
    float now = 0, wait = 0;
    for (size_t i = 0; i < heroes.size(); ++i) {
        Body b;
        if (!ReadBody(*heroes[i], b)) continue;
        float weight = i == 0 ? 2.0f : 1.0f;  // the leader carries the camera
        now += weight * bestWith(b, latency);
        float best = -1e9f;
        for (int d : delays) best = std::max(best, bestWith(b, d));
        wait += weight * best;
    }
    world.SetAutoSyncTransforms(autoSync);
    return now > wait + 1e-4f;
}

}  // namespace app
