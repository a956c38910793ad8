/*
 * Turns camera travel into new objects: each frame's movement is added to two separate counters,
 * one for particle batches and one for goal lines. Every particle, at load or later, gets a random
 * height inside the same padded band and is created only if the collision test finds its place
 * free; goal lines skip that test. New objects go under the layer object looked up in Awake, or
 * get no parent if there is none.
 */
#include "game/level/TicleGenerator.h"

#include "game/flow/CameraFit.h"
#include "game/level/Ticle.h"
#include "game/level/View.h"
#include "platform/core/Host.h"
#include "platform/core/Random.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"

namespace game {

using platform::Random::Range;

void TicleGenerator::Awake() { layerTicle.Reset(platform::FindObject("layer_ticle")); }

// Mirror image of BandHigh: with the default paddings a particle's rim stays at least 60 units
// inside the bottom of the visible height.
float TicleGenerator::BandLow() const {
    return ticle_padding.y + back_padding.y + Ticle::SIZE.x * 0.5f - CameraFit::VISIBLE_SIZE.y * 0.5f;
}

float TicleGenerator::BandHigh() const {
    return CameraFit::VISIBLE_SIZE.y * 0.5f - Ticle::SIZE.x * 0.5f - back_padding.y - ticle_padding.y;
}

bool TicleGenerator::IsFree(platform::Vec2 p) {
    const int mask = platform::LayerMask::GetMask({"Block", "Spikle", "Spike", "Cross"});
    // A cast of zero length tests just the circle at p itself.
    return !platform::Physics2D::CircleCast(p, Ticle::SIZE.x * 0.5f, {0, 0}, 0, mask);
}

void TicleGenerator::CreateTicle(platform::Vec2 p) {
    if (!ticle) return;
    platform::Instantiate(*ticle, {p.x, p.y, 0}, 0, layerTicle ? &layerTicle->transform() : nullptr);
}

void TicleGenerator::Start() {
    int n = Range(7, 10);
    for (int i = 0; i < n; ++i) {
        float x = static_cast<float>(Range(-480, 480));
        float y = Range(BandLow(), BandHigh());
        // A candidate that fails is dropped, not retried.
        if (IsFree({x, y})) CreateTicle({x, y});
    }
}

void TicleGenerator::Update() {
    float camX = view::CameraX();
    platform::Transform* cam = view::CameraTransform();
    float dx = camX - lastCam.x;
    lastCam = cam ? cam->position().xy() : platform::Vec2{};
    float edge = camX + view::HorzExtent();
    // Counters go back to 0, not down by the interval: what a frame overshoots is lost.
    lastTicle.x += dx;
    if (lastTicle.x >= TICLE_INTERVAL) {
        lastTicle.x = 0;
        int n = Range(1, 5);
        for (int i = 0; i < n; ++i) {
            // The particle starts wholly outside the view, and the upper bound keeps it clear of
            // the next batch, whose edge lies at least TICLE_INTERVAL further on.
            float x = edge + Range(Ticle::SIZE.x * 0.5f, TICLE_INTERVAL - Ticle::SIZE.x - ticle_padding.x);
            float y = Range(BandLow(), BandHigh());
            if (IsFree({x, y})) CreateTicle({x, y});
        }
    }
    lastGoal.x += dx;
    if (lastGoal.x >= GOAL_INTERVAL) {
        lastGoal.x = 0;
        if (goal) platform::Instantiate(*goal, {edge + 5, 0, 0}, 0, layerTicle ? &layerTicle->transform() : nullptr);
    }
}

}  // namespace game
