#include "platform/physics/OverlapRegion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/physics/WorldImpl.h"

namespace platform {

using units::kToMeters;
using units::ToB2;

namespace {
// Shapes closer than b2TestOverlap's tolerance count as overlapping: boxes are widened by more.
constexpr float kSlack = 0.01f;
}  // namespace

OverlapRegion::OverlapRegion(PhysicsWorld& world, Vec2 lo, Vec2 hi, int layerMask, QueryTriggers triggers)
    : world_(world), triggers_(triggers), mask_(layerMask) {
    WorldImpl& w = world.impl();
    if (w.def.autoSyncTransforms) w.SyncTransforms();
    lox_ = lo.x * kToMeters, loy_ = lo.y * kToMeters, hix_ = hi.x * kToMeters, hiy_ = hi.y * kToMeters;
    if (!(hix_ > lox_) || !(hiy_ > loy_)) {
        hix_ = lox_, hiy_ = loy_;  // empty: every question goes to the world
        return;
    }
    struct Query : b2QueryCallback {
        WorldImpl* self;
        int mask;
        bool triggers;
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            if (self->Accepts(*f, mask, triggers) && std::find(found.begin(), found.end(), f) == found.end())
                found.push_back(f);
            return true;
        }
    } q;
    q.self = &w;
    q.mask = layerMask;
    q.triggers = w.HitsTriggers(triggers);
    b2AABB box;
    box.lowerBound = {lox_ - kSlack, loy_ - kSlack};
    box.upperBound = {hix_ + kSlack, hiy_ + kSlack};
    w.world.QueryAABB(&q, box);

    const int n = std::clamp(static_cast<int>(std::ceil((hix_ - lox_) / column_)), 1, 1024);
    column_ = (hix_ - lox_) / static_cast<float>(n);
    columns_.assign(static_cast<size_t>(n), {});
    for (b2Fixture* f : q.found) {
        b2AABB a;
        f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), 0);
        Entry e{f,
                a.lowerBound.x - kSlack,
                a.lowerBound.y - kSlack,
                a.upperBound.x + kSlack,
                a.upperBound.y + kSlack,
                1u << f->GetFilterData().categoryBits};
        const auto index = static_cast<uint32_t>(entries_.size());
        entries_.push_back(e);
        int c0 = std::clamp(static_cast<int>(std::floor((e.lox - lox_) / column_)), 0, n - 1);
        int c1 = std::clamp(static_cast<int>(std::floor((e.hix - lox_) / column_)), 0, n - 1);
        for (int c = c0; c <= c1; ++c) columns_[static_cast<size_t>(c)].push_back(index);
    }
}

bool OverlapRegion::Any(Vec2 centre, float radius, int layerMask) const {
    const uint32_t mask = static_cast<uint32_t>(layerMask);
    if (!mask) return false;
    b2CircleShape circle;
    circle.m_radius = radius * kToMeters;
    const b2Transform xf(ToB2(centre), b2Rot(0));
    const float lox = xf.p.x - circle.m_radius, hix = xf.p.x + circle.m_radius;
    const float loy = xf.p.y - circle.m_radius, hiy = xf.p.y + circle.m_radius;
    // Outside what was gathered, or asking for layers that were not: the world answers.
    if (radius <= 0 || (mask & ~static_cast<uint32_t>(mask_)) != 0 || lox < lox_ || hix > hix_ ||
        loy < loy_ || hiy > hiy_)
        return world_.OverlapCircle(centre, radius, layerMask, triggers_) != nullptr;
    const int n = static_cast<int>(columns_.size());
    const int c0 = std::clamp(static_cast<int>(std::floor((lox - lox_) / column_)), 0, n - 1);
    const int c1 = std::clamp(static_cast<int>(std::floor((hix - lox_) / column_)), 0, n - 1);
    for (int c = c0; c <= c1; ++c) {
        for (uint32_t i : columns_[static_cast<size_t>(c)]) {
            const Entry& e = entries_[i];
            if (!(e.layerBit & mask) || e.hix < lox || e.lox > hix || e.hiy < loy || e.loy > hiy) continue;
            const auto* f = static_cast<const b2Fixture*>(e.fixture);
            if (b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) return true;
        }
    }
    return false;
}

}  // namespace platform
