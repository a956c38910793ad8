#pragma once
// The fixtures of some layers inside a box, gathered once, for a caller that asks many overlap
// questions about a world that does not change meanwhile (a planner rolling paths forward
// within one frame). Each answer is the one PhysicsWorld::OverlapCircle would give (whether any
// fixture overlaps the circle), found among a few listed fixtures instead of the broad phase.
// Circles that reach outside the box are asked of the world itself, so every answer holds.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class OverlapRegion {
public:
    // Syncs moved transforms into the bodies first, as a query would.
    OverlapRegion(PhysicsWorld& world, Vec2 lo, Vec2 hi, int layerMask,
                  QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Whether a fixture on a layer of `layerMask` (within the region's mask) overlaps the
    // circle: the same as OverlapCircle(centre, radius, layerMask, triggers) != nullptr.
    bool Any(Vec2 centre, float radius, int layerMask) const;

    // Two questions about one centre in one pass: 1 when Any(centre, radiusA, maskA), else 2
    // when Any(centre, radiusB, maskB), else 0.
    int FirstOf(Vec2 centre, float radiusA, int maskA, float radiusB, int maskB) const;

    size_t fixtureCount() const { return entries_.size(); }

private:
    struct Entry {
        const void* fixture;       // the Box2D fixture
        float lox, loy, hix, hiy;  // its box in metres, widened by the overlap test's tolerance
        uint32_t layerBit;
    };
    // The grid cells a box (in metres) reaches into, clamped to the grid.
    void CellRange(float lox, float loy, float hix, float hiy, int& x0, int& y0, int& x1, int& y1) const;

    PhysicsWorld& world_;
    QueryTriggers triggers_;
    int mask_;
    float lox_, loy_, hix_, hiy_;  // the region in metres
    float cell_ = 1;               // side of a grid cell in metres
    int nx_ = 0, ny_ = 0;
    std::vector<Entry> entries_;
    float inv_ = 1;  // 1 / cell_
    // The entries reaching into each cell, cells row by row: cell c's are
    // items_[start_[c]] ... items_[start_[c + 1] - 1].
    std::vector<uint32_t> start_, items_;
};

}  // namespace platform
