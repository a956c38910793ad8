#include "bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/flow/CameraFollow.h"
#include "game/flow/GameManager.h"
#include "game/frontend/GuiManager.h"
#include "game/hazards/BlackHoleCore.h"
#include "game/hazards/Cross.h"
#include "game/hazards/HazardClock.h"
#include "game/hazards/LaserBullet.h"
#include "game/hazards/Spikle.h"
#include "game/hazards/TrollBall.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/OverlapRegion.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace bot {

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
    float jumpV = 0;  // vertical speed right after a jump
};

struct Outcome {
    bool dead = false;
    float t = 0;  // seconds survived within the horizon
    float x = 0;  // x reached
};

struct Masks {
    int block = 0, hazard = 0;
};

// A hazard near the leader, with where it will be at each step of the roll.
struct Mover {
    enum Kind { Ball, Bar, Hole } kind = Ball;
    float r = 0;             // how near its centre may come (a bar: its half thickness)
    float arm = 0;           // a bar's half length
    bool warpOpen = false;   // a hole whose landing points are open: passing it is safe
    std::vector<Vec2> at;    // centre per step
    std::vector<Vec2> axis;  // a bar's direction per step
};

bool Meets(const Mover& mv, int i, Vec2 p, float r) {
    Vec2 d = p - mv.at[static_cast<size_t>(i)];
    if (mv.kind != Mover::Bar) {
        float reach = r + mv.r;
        return d.x * d.x + d.y * d.y < reach * reach;
    }
    // A cross: two bars through its hinge, one along the axis and one across it.
    float reach = r + mv.r;
    if (d.x * d.x + d.y * d.y > (mv.arm + reach) * (mv.arm + reach)) return false;
    Vec2 u = mv.axis[static_cast<size_t>(i)];
    float along = std::fabs(d.x * u.x + d.y * u.y), across = std::fabs(d.y * u.x - d.x * u.y);
    for (int k = 0; k < 2; ++k) {
        float ox = std::max(along - mv.arm, 0.0f);
        if (ox * ox + across * across < reach * reach) return true;
        std::swap(along, across);
    }
    return false;
}

Masks LayerMasks() {
    Masks m;
    // Spikles, troll balls, crosses and black holes move or act: they are predicted as movers.
    m.block = platform::LayerMask::GetMask({"Block"});
    m.hazard = platform::LayerMask::GetMask({"Spike"});
    return m;
}

// Rolls a body forward the way its fixed steps move it (drive, cap, jump, then gravity and
// drag). Blocks stop the ball along the axis it met them on; a spike or spikle ends the roll,
// and so does falling behind the view, whose left edge moves right at least at `camSpeed`.
// Rolls that jump at different steps share the steps before their first jump, and those with
// a second jump share the steps up to it: each trajectory is rolled once and remembered, and a
// roll that branches off starts from the state it branches at.
class Roller {
public:
    Roller(const Masks& m, const std::vector<Mover>& movers, const platform::OverlapRegion& region, int steps,
           float dt, float leftEdge, float camSpeed)
        : m_(m),
          movers_(movers),
          region_(region),
          steps_(steps),
          dt_(dt),
          leftEdge_(leftEdge),
          camSpeed_(camSpeed) {}

    // A new body: forgets the trajectories of the last one.
    void Start(const Body& b) {
        body_ = b;
        damp_ = 1.0f / (1.0f + dt_ * b.drag);
        base_.Clear();
        singles_.clear();
        doubles_.clear();
    }

    // The roll that jumps at step `jumpAt` (never when negative) and again at `jumpAgain`.
    Outcome Roll(int jumpAt, int jumpAgain) {
        if (jumpAt < 0 || jumpAt >= steps_) jumpAt = -1;
        if (jumpAgain < 0 || jumpAgain >= steps_ || jumpAgain == jumpAt) jumpAgain = -1;
        if (jumpAt < 0) std::swap(jumpAt, jumpAgain);
        if (jumpAgain >= 0 && jumpAgain < jumpAt) std::swap(jumpAt, jumpAgain);
        Traj& base = Base();
        if (jumpAt < 0 || base.end < jumpAt) return base.out;  // over before any jump
        Traj& single = Single(jumpAt);
        if (jumpAgain < 0 || single.end < jumpAgain) return single.out;
        const long long key = static_cast<long long>(jumpAt) * steps_ + jumpAgain;
        for (const auto& [k, out] : doubles_)
            if (k == key) return out;
        Traj t;
        Run(t, single.states[static_cast<size_t>(jumpAgain - single.from)], jumpAgain, jumpAgain, false);
        doubles_.emplace_back(key, t.out);
        return t.out;
    }

private:
    // Where a roll stood before each of its steps from `from` on, and how it ended.
    struct Traj {
        int from = 0;
        int end = 0;  // the step at which it ended (steps_ when it ran out)
        bool ready = false;
        std::vector<Body> states;
        Outcome out;
        void Clear() {
            ready = false;
            states.clear();
        }
    };

    Traj& Base() {
        if (!base_.ready) Run(base_, body_, 0, -1, true);
        return base_;
    }

    Traj& Single(int jumpAt) {
        for (auto& [at, t] : singles_)
            if (at == jumpAt) return t;
        Traj& base = Base();
        singles_.emplace_back(jumpAt, Traj{});
        Traj& t = singles_.back().second;
        Run(t, base.states[static_cast<size_t>(jumpAt)], jumpAt, jumpAt, true);
        return t;
    }

    // Rolls from step `from` in state `b`, jumping at step `jumpAt`; keeps the states when asked.
    void Run(Traj& t, Body b, int from, int jumpAt, bool keep) {
        t.from = from;
        t.ready = true;
        const float reach = b.r * 1.1f;  // brushing past a spike is a risk worth avoiding
        const float body = b.r * 0.9f;   // resting on a block is not a collision
        const float dt = dt_;
        for (int i = from; i < steps_; ++i) {
            if (keep) t.states.push_back(b);
            t.end = i;
            float time = dt * static_cast<float>(i);
            if (b.v.x < b.cap) b.v.x += b.accel * dt;
            if (b.v.x > b.cap) b.v.x = b.cap;
            if (i == jumpAt) b.v.y = b.jumpV;
            b.v.y += b.gravity * dt;
            b.v = b.v * damp_;
            Vec2 np = b.p + b.v * dt;
            if (std::fabs(np.y) > 320 || np.x + b.r < leftEdge_ + camSpeed_ * time) {
                t.out = {true, time, np.x};
                return;
            }
            for (const Mover& mv : movers_) {
                if (!Meets(mv, i, np, b.r)) continue;
                // Thrown forward onto open ground: as good as getting far.
                if (mv.kind == Mover::Hole && mv.warpOpen)
                    t.out = {false, dt * static_cast<float>(steps_), np.x + 300};
                else
                    t.out = {true, time, np.x};  // hit, or pushed about with no say in where to
                return;
            }
            const int met = region_.FirstOf(np, reach, m_.hazard, body, m_.block);
            if (met == 1) {
                t.out = {true, time, np.x};
                return;
            }
            if (met == 2) {
                Vec2 horizontal{np.x, b.p.y}, vertical{b.p.x, np.y};
                if (!region_.Any(horizontal, body, m_.block)) {
                    np = horizontal;  // landed, or met the ceiling
                    b.v.y = 0;
                } else if (!region_.Any(vertical, body, m_.block)) {
                    np = vertical;  // met a wall
                    b.v.x = 0;
                } else {
                    np = b.p;
                    b.v = {};
                }
            }
            b.p = np;
        }
        t.end = steps_;
        t.out = {false, dt * static_cast<float>(steps_), b.p.x};
    }

    const Masks& m_;
    const std::vector<Mover>& movers_;
    const platform::OverlapRegion& region_;
    const int steps_;
    const float dt_, leftEdge_, camSpeed_;
    Body body_;
    float damp_ = 1;
    Traj base_;
    std::vector<std::pair<int, Traj>> singles_;  // by the step of the jump
    std::vector<std::pair<long long, Outcome>> doubles_;
};

// The share of a black hole's landing points (forward up to a view width, any height well
// inside the view) where a hero would stand inside blocks.
float WarpRisk(const platform::OverlapRegion& region, const Masks& masks, Vec2 hole) {
    game::CameraFollow* cf = game::CameraFollow::instance();
    if (!cf) return 1;
    const float horz = cf->camHorzExtent(), vert = std::max(cf->camVertExtent() - 128, 0.0f);
    const int n = 5;
    int inside = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            Vec2 q{hole.x + horz * (static_cast<float>(i) + 0.5f) / n,
                   -vert + 2 * vert * (static_cast<float>(j) + 0.5f) / n};
            if (region.Any(q, game::Hero::SIZE.x * 0.5f, masks.block)) inside += 1;
        }
    return static_cast<float>(inside) / (n * n);
}

float Radius(platform::GameObject& o, float fallback) {
    if (auto* c = o.GetComponent<platform::CircleCollider2D>())
        return c->radius() * std::fabs(o.transform().lossyScale().x);
    return fallback;
}

// Hazards near the leader, each rolled forward over the `steps` steps of the prediction:
// bullets on their straight courses, spikles along their paths, troll balls falling freely,
// crosses turning at their present speed, black holes where they stand. All hold still while
// enemies are frozen.
std::vector<Mover> Movers(platform::PhysicsWorld& world, const platform::OverlapRegion& region,
                          const Masks& masks, Vec2 near, int steps, float dt) {
    std::vector<Mover> out;
    const bool frozen = game::hazards::Frozen();
    const auto n = static_cast<size_t>(steps);
    auto stepTime = [dt](size_t i) { return dt * static_cast<float>(i + 1); };
    for (game::LaserBullet* b : game::LaserBullet::Live()) {
        if (b->isDead()) continue;
        Vec2 p = b->transform().position().xy();
        if (std::fabs(p.x - near.x) > 700) continue;
        float a = b->transform().rotation() * platform::kDeg2Rad;
        Vec2 v = frozen ? Vec2{} : Vec2{std::cos(a), std::sin(a)} * b->speed;
        Mover m;
        m.r = 10;
        for (size_t i = 0; i < n; ++i) m.at.push_back(p + v * stepTime(i));
        out.push_back(std::move(m));
    }
    const int mask = platform::LayerMask::GetMask({"Spikle", "Cross"});
    std::vector<platform::GameObject*> seen;
    for (platform::Collider2D* c :
         world.OverlapCircleAll(near, 600, mask, platform::QueryTriggers::Include)) {
        platform::GameObject& o = c->gameObject();
        if (std::find(seen.begin(), seen.end(), &o) != seen.end()) continue;  // a cross has two boxes
        seen.push_back(&o);
        Mover m;
        if (auto* s = o.GetComponent<game::Spikle>()) {
            if (s->isDead() || c->isTrigger()) continue;  // dying: heroes pass through
            if (s->behav != game::SpikleBehav::Static && s->myTime == 0) continue;  // not on its path yet
            m.r = Radius(o, 20);
            for (size_t i = 0; i < n; ++i) m.at.push_back(PredictSpikle(*s, frozen ? 0 : stepTime(i)));
        } else if (o.GetComponent<game::TrollBall>()) {
            auto* rb = o.GetComponent<platform::Rigidbody2D>();
            Vec2 p = o.transform().position().xy(), v = rb && !frozen ? rb->velocity() : Vec2{};
            float g = rb && !frozen ? world.gravity().y * rb->gravityScale() : 0;
            m.r = Radius(o, game::TrollBall::SIZE.x * 0.5f);
            // It bounces off blocks at full speed: a block in the way turns it back.
            const int blocks = masks.block;
            for (size_t i = 0; i < n; ++i) {
                v.y += g * dt;
                Vec2 q = p + v * dt;
                if (!frozen && region.Any(q, m.r, blocks)) {
                    if (!region.Any({q.x, p.y}, m.r, blocks))
                        v.y = -v.y;
                    else
                        v.x = -v.x;
                    q = p;
                }
                p = q;
                m.at.push_back(p);
            }
        } else if (o.GetComponent<game::Cross>()) {
            auto* rb = o.GetComponent<platform::Rigidbody2D>();
            float a0 = (rb ? rb->rotation() : o.transform().rotation()) * platform::kDeg2Rad;
            float w = rb && !frozen ? rb->angularVelocity() * platform::kDeg2Rad : 0;
            Vec2 p = o.transform().position().xy();
            float scale = std::fabs(o.transform().lossyScale().x);
            m.kind = Mover::Bar;
            if (auto* box = o.GetComponent<platform::BoxCollider2D>()) {
                Vec2 size = box->size();
                m.arm = 0.5f * std::max(size.x, size.y) * scale;
                m.r = 0.5f * std::min(size.x, size.y) * scale;
            }
            for (size_t i = 0; i < n; ++i) {
                float a = a0 + w * stepTime(i);
                m.at.push_back(p);
                m.axis.push_back({std::cos(a), std::sin(a)});
            }
        } else if (o.GetComponent<game::BlackHoleCore>()) {
            Vec2 p = o.transform().position().xy();
            m.kind = Mover::Hole;
            m.r = Radius(o, 36);
            m.warpOpen = WarpRisk(region, masks, p) < 0.1f;
            m.at.assign(n, p);
        } else {
            continue;
        }
        out.push_back(std::move(m));
    }
    return out;
}

float Score(const Outcome& o, float x0, float horizon) {
    // Surviving counts most; between survivors, the one that got further.
    return (o.dead ? o.t : horizon + 1.0f) + 0.0005f * (o.x - x0);
}

bool ReadBody(const platform::PhysicsWorld& world, game::Hero& h, Body& out) {
    platform::Rigidbody2D* rb = h.rb2d();
    if (!rb || rb->mass() <= 0) return false;
    out.p = h.transform().position().xy();
    out.v = rb->velocity();
    out.r = 34.0f * h.grow();
    if (auto* c = h.gameObject().GetComponent<platform::CircleCollider2D>())
        out.r = c->radius() * std::fabs(h.transform().lossyScale().x);
    out.cap = h.maxSpeed;
    out.accel = h.moveForce / rb->mass();
    out.gravity = world.gravity().y * rb->gravityScale();
    out.drag = rb->drag();
    out.jumpV = h.jumpForce / 60.0f / rb->mass();
    return true;
}

}  // namespace

Vec2 PredictSpikle(const game::Spikle& s, float ahead) {
    const float t = s.myTime + ahead;
    const Vec2 o = s.origin.xy();
    switch (s.behav) {
        case game::SpikleBehav::Circle: {
            float theta = t * s.speed / s.circle_rad;
            theta = std::clamp(theta - std::floor(theta / 360.0f) * 360.0f, 0.0f, 360.0f);
            return {o.x + s.circle_rad * std::sin(theta), o.y + s.circle_rad * std::cos(theta)};
        }
        case game::SpikleBehav::LeftRight:
            return {o.x + game::Spikle::PingPong(t * s.speed, -s.path_size, s.path_size), o.y};
        case game::SpikleBehav::UpDown:
            return {o.x, o.y + game::Spikle::PingPong(t * s.speed, -s.path_size, s.path_size)};
        case game::SpikleBehav::Static:
            break;
    }
    return s.transform().position().xy();
}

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
    if (screen == "portada")
        key = 1;
    else if (screen == "continue")
        key = 2;
    else if (screen == "gameover")
        key = 3;
    else if (state == "Waiting")
        key = 4;
    else if (state == "Live")
        key = 5;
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
    if (!gm->running()) {
        touchAt_ = -1;  // a touch decided before a pause or a death is forgotten
        return;
    }
    PlayRun(host, frame);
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
    // The ad's own doors, as a scripted click reaches them: the same in a window (where the
    // mouse owns the pointer's position), in the page and headless.
    bool rewardDone = network->showingKind() != platform::ads::AdKind::Rewarded ||
                      network->shownFor() >= network->settings().rewardAfter + 0.25f;
    bool pressable = network->shownFor() > platform::ads::AdNetwork::kPressGuard + 0.05f;
    if (!adTapped_ && pressable) {
        Click(host, "btn-ad-click");
        adTapped_ = true;
        stats_.adTaps += 1;
    } else if (network->closable() && rewardDone && pressable) {
        Click(host, "btn-ad-close");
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

void AutoplayBot::Touch(platform::Host& host) {
    host.pointer().pressed = true;
    host.pointer().held = true;
    stats_.touches += 1;
}

void AutoplayBot::PlayRun(platform::Host& host, long long frame) {
    if (touchAt_ >= 0) {
        if (frame < touchAt_) return;  // still reacting: no second thought meanwhile
        touchAt_ = -1;
        Touch(host);
        nextDecision_ = frame + std::max(settings_.decideEvery, 3);
        return;
    }
    if (frame < nextDecision_) return;
    nextDecision_ = frame + settings_.decideEvery;
    const float fps = host.time().unscaledDeltaTime > 0 ? 1.0f / host.time().unscaledDeltaTime : 60.0f;
    const int reactionSteps = static_cast<int>(settings_.reaction / settings_.step + 0.5f);
    const Decision d = DecideJump(reactionSteps);
    if (!d.jump) return;
    if (settings_.reaction <= 0) {
        Touch(host);
        // A jump needs a moment to show in the body's speed before it is judged again.
        nextDecision_ = frame + std::max(settings_.decideEvery, 3);
        return;
    }
    float delay = settings_.reaction + rng_.Range(-settings_.jitter, settings_.jitter);
    if (d.needed && settings_.missOneIn > 0 && rng_.Range(0, settings_.missOneIn) == 0) {
        stats_.missed += 1;
        if (rng_.Range(0, 2) == 0) {
            // A late touch: it lands up to a reaction time after it was meant to.
            delay += rng_.Range(settings_.lateBy * 0.25f, settings_.lateBy);
        } else {
            // A dropped touch: this one never comes, but the player goes on watching and
            // deciding as ever; a touch decided later still takes the reaction time to land.
            return;
        }
    }
    touchAt_ = frame + std::max(1LL, std::llround(delay * fps));
}

AutoplayBot::Decision AutoplayBot::DecideJump(int reactionSteps) {
    game::HeroManager* hm = game::HeroManager::instance();
    if (!hm) return {};
    std::vector<game::Hero*> heroes;
    for (game::Hero* h : hm->Heroes())
        if (!h->isDead()) heroes.push_back(h);
    if (heroes.empty()) return {};
    std::sort(heroes.begin(), heroes.end(), [](game::Hero* a, game::Hero* b) {
        return a->transform().position().x > b->transform().position().x;
    });

    const float dt = settings_.step;
    const int steps = std::max(1, static_cast<int>(settings_.horizon / dt + 0.5f));
    // A touch now reaches the body one or two fixed steps later (the hero reads it in Update).
    // A novice's touch lands its reaction time after the decision, and it plans with that.
    const int latency = 1 + reactionSteps;
    const int delays[] = {latency + 5, latency + 10, latency + 18, -1};  // wait a little, or not at all
    float leftEdge = -1e9f;
    if (platform::Transform* cam = game::CameraFollow::MainCameraTransform())
        if (game::CameraFollow* cf = game::CameraFollow::instance())
            leftEdge = cam->position().x - cf->camHorzExtent();
    // With the leader held back, the camera still moves on at about 150 / speed / 0.15 = 125 u/s.
    const float camSpeed = 125;
    // The world is found once per decision and held for every query of it.
    platform::PhysicsWorld& world = platform::PhysicsWorld::Of(platform::Host::Current());
    const Masks masks = LayerMasks();
    // One sync for the whole decision (blocks placed this frame count), not one per query.
    world.SyncTransforms();
    const bool autoSync = world.autoSyncTransforms();
    world.SetAutoSyncTransforms(false);
    // Every hero jumps on a touch, so every hero is rolled forward, as a player watches them
    // all; heroes moving together (a split's pair, a crowd) are rolled once and count as many.
    struct Group {
        Body b;
        float weight = 0;
    };
    std::vector<Group> groups;
    for (size_t i = 0; i < heroes.size(); ++i) {
        Body b;
        if (!ReadBody(world, *heroes[i], b)) continue;
        const float weight = i == 0 ? 2.0f : 1.0f;  // the leader carries the camera
        auto same = std::find_if(groups.begin(), groups.end(), [&b](const Group& g) {
            return std::fabs(g.b.p.x - b.p.x) < 4 && std::fabs(g.b.p.y - b.p.y) < 4 &&
                   std::fabs(g.b.v.x - b.v.x) < 8 && std::fabs(g.b.v.y - b.v.y) < 8 &&
                   std::fabs(g.b.r - b.r) < 1;
        });
        if (same != groups.end()) {
            same->weight += weight;
        } else if (static_cast<int>(groups.size()) < settings_.heroesConsidered) {
            groups.push_back({b, weight});
        }
    }
    float lo = 1e9f, hi = -1e9f, rmax = 0;
    for (const Group& g : groups) {
        lo = std::min(lo, g.b.p.x);
        hi = std::max(hi, g.b.p.x);
        rmax = std::max(rmax, g.b.r);
    }
    // The blocks and spikes the rolls can reach, gathered once: within a horizon at the fastest
    // cap, and the view's height (a roll that leaves it has ended). Any roll that still goes
    // further is answered by the world itself.
    const float ahead = settings_.horizon * 420 + 2 * rmax;
    // The hazards' own predictions ask about blocks too: troll balls behind and ahead of the
    // heroes, and a black hole's landing places up to a view width past it.
    const platform::OverlapRegion region(world, {lo - 640, -330 - 2 * rmax},
                                         {hi + std::max(ahead, 1800.0f), 330 + 2 * rmax},
                                         masks.block | masks.hazard);
    const std::vector<Mover> movers =
        Movers(world, region, masks, heroes.front()->transform().position().xy(), steps, dt);
    Roller roller(masks, movers, region, steps, dt, leftEdge, camSpeed);
    // Each first jump is judged with the best of no second jump or one a little later, as a
    // player would plan a landing.
    const int again[] = {-1, 16, 26};
    // A player who knows a touch lands a little early or late judges a plan by its worst
    // timing: the novice rolls each jump at both ends of its jitter as well.
    const int spread = static_cast<int>(settings_.jitter / dt + 0.5f);
    auto rollWorst = [&](const Body& b, int first, int second) {
        float worst = 1e9f;
        for (int e : {0, -spread, spread}) {
            if (e != 0 && (spread == 0 || first < 0)) break;
            int f = first < 0 ? -1 : std::max(0, first + e);
            int s2 = second < 0 ? -1 : std::max(0, second + e);
            worst = std::min(worst, Score(roller.Roll(f, s2), b.p.x, settings_.horizon));
        }
        return worst;
    };
    auto bestWith = [&](const Body& b, int first) {
        float best = -1e9f;
        for (int a : again) {
            if (first < 0 && a >= 0) break;
            best = std::max(best, rollWorst(b, first, a < 0 ? -1 : first + a));
        }
        return best;
    };
    float now = 0, wait = 0;
    bool leaderDiesWaiting = false, leaderDiesStill = false;
    const float survived = settings_.horizon + 0.5f;
    for (size_t i = 0; i < groups.size(); ++i) {
        const Body& b = groups[i].b;
        roller.Start(b);
        now += groups[i].weight * bestWith(b, latency);
        float best = -1e9f, still = 0;
        for (int d : delays) {
            const float score = bestWith(b, d);
            best = std::max(best, score);
            if (d < 0) still = score;
        }
        wait += groups[i].weight * best;
        if (i == 0) {
            leaderDiesWaiting = best < survived;
            leaderDiesStill = still < survived;
        }
    }
    world.SetAutoSyncTransforms(autoSync);
    Decision d;
    d.jump = now > wait + 1e-4f;
    d.needed = d.jump && (settings_.neededIfNoJump ? leaderDiesStill : leaderDiesWaiting);
    return d;
}

}  // namespace bot
