/*
 * Answers repeated circle-overlap questions inside one rectangle from fixtures gathered once. The
 * constructor queries the world and files the fixtures in a grid, where start_ and items_ list the
 * entries touching each cell. Any and FirstOf visit the cells under a circle, reject by layer and
 * bounding box, and leave the exact test to b2TestOverlap; what the grid cannot cover goes to the
 * world. Entries keep raw fixture pointers and the boxes of construction time, so a region must
 * not be used after fixtures are destroyed or moved.
 */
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
    // Moved objects must reach their bodies before the fixtures are gathered, or the boxes would
    // describe old places.
    if (w.def.autoSyncTransforms) w.SyncTransforms();
    lox_ = lo.x * kToMeters, loy_ = lo.y * kToMeters, hix_ = hi.x * kToMeters, hiy_ = hi.y * kToMeters;
    if (!(hix_ > lox_) || !(hiy_ > loy_)) {
        // The grid stays unbuilt here, so no later question may read start_. With no width or
        // height, a circle of positive radius does not fit and takes the fallback.
        hix_ = lox_, hiy_ = loy_;  // empty: every question goes to the world
        return;
    }
    struct Query : b2QueryCallback {
        WorldImpl* self;
        int mask;
        bool triggers;
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            // Box2D reports a fixture once per proxy found, so repeats are dropped to keep one
            // entry each.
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
    w.QueryLayers(q, box, layerMask);

    // The cap of 256 per axis bounds the grid's memory. cell_ then becomes the larger of the two
    // fitted sizes, so square cells cover both axes: from a cell_ of 1, a region of 2.5 by 1 gets
    // 3 by 1 cells, and max(0.83, 1) keeps cell_ at 1.
    nx_ = std::clamp(static_cast<int>(std::ceil((hix_ - lox_) / cell_)), 1, 256);
    ny_ = std::clamp(static_cast<int>(std::ceil((hiy_ - loy_) / cell_)), 1, 256);
    cell_ = std::max((hix_ - lox_) / static_cast<float>(nx_), (hiy_ - loy_) / static_cast<float>(ny_));
    inv_ = 1.0f / cell_;
    entries_.reserve(q.found.size());
    for (b2Fixture* f : q.found) {
        b2AABB a;
        f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), 0);
        entries_.push_back({f, a.lowerBound.x - kSlack, a.lowerBound.y - kSlack, a.upperBound.x + kSlack,
                            a.upperBound.y + kSlack, f->GetFilterData().categoryBits});
    }
    // Counted first, then filled: one array for every cell's list.
    start_.assign(static_cast<size_t>(nx_ * ny_) + 1, 0);
    // For three cells holding 2, 0 and 1 entries, the first pass counts into start_ as 0, 2, 0, 1
    // and the running sum makes it 0, 2, 2, 3. The second pass uses each start as a write
    // position, leaving 2, 2, 3, 3, and the shift restores 0, 2, 2, 3. Cell c then owns items_
    // from start_[c] up to, but not including, start_[c + 1].
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            int x0, x1, y0, y1;
            CellRange(e.lox, e.loy, e.hix, e.hiy, x0, y0, x1, y1);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const auto c = static_cast<size_t>(y * nx_ + x);
                    if (pass == 0)
                        start_[c + 1] += 1;
                    else
                        items_[start_[c]++] = i;
                }
        }
        if (pass == 0) {
            for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
            items_.resize(start_.back());
        } else {
            // Each cell's start moved on to the next cell's: shift them back.
            for (size_t c = start_.size() - 1; c > 0; --c) start_[c] = start_[c - 1];
            start_[0] = 0;
        }
    }
}

// Both ends are inclusive, and boxes reaching outside are clamped to the border cells. Filling and
// asking share this mapping, so two boxes that overlap always have a cell in common.
void OverlapRegion::CellRange(float lox, float loy, float hix, float hiy, int& x0, int& y0, int& x1,
                              int& y1) const {
    // Truncation is the floor for the non-negative offsets; negative ones clamp to 0 anyway.
    auto at = [this](float v, float from, int n) {
        const float u = (v - from) * inv_;
        return u <= 0 ? 0 : std::min(static_cast<int>(u), n - 1);
    };
    x0 = at(lox, lox_, nx_), x1 = at(hix, lox_, nx_);
    y0 = at(loy, loy_, ny_), y1 = at(hiy, loy_, ny_);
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
    // From here on the circle lies wholly inside the region, so the grid is built and its cells
    // hold every candidate.
    int x0, x1, y0, y1;
    CellRange(lox, loy, hix, hiy, x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const auto c = static_cast<size_t>(y * nx_ + x);
            for (uint32_t k = start_[c]; k < start_[c + 1]; ++k) {
                const Entry& e = entries_[items_[k]];
                // The cheap layer and box checks come first. A fixture spanning several cells may
                // be tested more than once, which cannot change a yes or no answer.
                if (!(e.layerBit & mask) || e.hix < lox || e.lox > hix || e.hiy < loy || e.loy > hiy)
                    continue;
                const auto* f = static_cast<const b2Fixture*>(e.fixture);
                if (b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform()))
                    return true;
            }
        }
    }
    return false;
}

// Returns 1 when circle A hits, else 2 when B hits, else 0. One walk serves both circles, and A
// takes precedence even if a hit for B turns up first.
int OverlapRegion::FirstOf(Vec2 centre, float radiusA, int maskA, float radiusB, int maskB) const {
    const auto ma = static_cast<uint32_t>(maskA), mb = static_cast<uint32_t>(maskB);
    // The larger radius picks the cells, so they cover both circles; it must also fit the region,
    // or both questions go through Any.
    const float r = std::max(radiusA, radiusB) * kToMeters;
    const b2Vec2 p = ToB2(centre);
    if (radiusA <= 0 || radiusB <= 0 || ((ma | mb) & ~static_cast<uint32_t>(mask_)) != 0 || p.x - r < lox_ ||
        p.x + r > hix_ || p.y - r < loy_ || p.y + r > hiy_)
        return Any(centre, radiusA, maskA) ? 1 : Any(centre, radiusB, maskB) ? 2 : 0;
    b2CircleShape a, b;
    a.m_radius = radiusA * kToMeters;
    b.m_radius = radiusB * kToMeters;
    const b2Transform xf(p, b2Rot(0));
    bool hitB = false;
    int x0, x1, y0, y1;
    CellRange(p.x - r, p.y - r, p.x + r, p.y + r, x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const auto c = static_cast<size_t>(y * nx_ + x);
            for (uint32_t k = start_[c]; k < start_[c + 1]; ++k) {
                const Entry& e = entries_[items_[k]];
                for (int which = 0; which < 2; ++which) {
                    const b2CircleShape& circle = which == 0 ? a : b;
                    // B is already known to hit, so only A can still change the answer.
                    if (which == 1 && hitB) break;
                    if (!(e.layerBit & (which == 0 ? ma : mb))) continue;
                    const float cr = circle.m_radius;
                    // Each circle is checked with its own radius, since the cells were chosen for
                    // the larger one.
                    if (e.hix < p.x - cr || e.lox > p.x + cr || e.hiy < p.y - cr || e.loy > p.y + cr)
                        continue;
                    const auto* f = static_cast<const b2Fixture*>(e.fixture);
                    if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform()))
                        continue;
                    if (which == 0) return 1;
                    // Only remembered: a later entry may still hit A, which outranks it.
                    hitB = true;
                }
            }
        }
    }
    return hitB ? 2 : 0;
}

}  // namespace platform
