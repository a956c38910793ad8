#pragma once
// Tuning numbers of the level and the heroes, each with why it has its value. World units:
// a cell is 64; the view is 640 high.

#include "platform/core/Math.h"

namespace scene::tuning {

// --- World ---
// About 31 cells/s²: a jump takes ~0.45 s to its top, quick enough for a one-touch game
// whose passage can narrow to 4 cells, slow enough to steer through it.
inline constexpr float kGravity = -2000;

// --- Hero ---
// Mass 1 keeps the drive honest: the template's force of 365 adds 7.3 u/s per 0.02 s step,
// so the cap cuts at most that overshoot and the speed stays smooth at the cap.
inline constexpr float kHeroMass = 1;
// Light drag: the terminal speed under the drive (365 / 0.2 ≈ 1800) stays far above the
// highest cap (400), and a jump loses only a few percent of its height.
inline constexpr float kHeroDrag = 0.2f;
inline constexpr float kHeroAngularDrag = 0.05f;
// The impulse is jumpForce / 60 = 880 u/s with mass 1: a jump from rest rises about 175 units
// (2.7 cells) with the 0.02 s step and the drag, which clears a floor spike and stays under a
// ceiling spike in the narrowest passage (4 cells).
inline constexpr float kHeroJumpForce = 52800;
inline constexpr float kHeroMoveForce = 365;
inline constexpr float kHeroMaxSpeed = 150;
// The collider is the nominal size, so a hero at grow 0.5 is a 34-unit ball.
inline constexpr float kHeroRadius = 34;
// A little grip for rolling along the floor; no bounce, so landings stay put.
inline constexpr float kHeroFriction = 0.2f;

// --- Magnet ---
// Reaches about three cells round a hero of grow 0.5 (the area scales with the hero).
inline constexpr float kMagnetRadius = 380;
// A particle of mass 0.02 pulled at 40 accelerates at 2000 u/s²: it reaches a hero
// running at 400 u/s from the edge of the field.
inline constexpr float kMagnetForce = 40;

// --- Particles ---
// Light, so the creation push (up to 14 for one step) gives a visible drift of up to 14 u/s.
inline constexpr float kTicleMass = 0.02f;
// A beat push of 50–100 u/s dies away within about two seconds.
inline constexpr float kTicleDrag = 0.8f;
// The solid core that bounces off blocks; the collect test uses the hero's own radius.
inline constexpr float kTicleRadius = 9;

// --- Pool stock: copies made at each scene load ---
// Blocks: a chunk holds two full rows plus one piece per run of blocks (about 40), and two
// chunks are alive at a time.
inline constexpr int kPoolBlocks = 90;
inline constexpr int kPoolSpikes = 30;
inline constexpr int kPoolRare = 3;
inline constexpr int kPoolProps = 6;

// --- Spikes ---
// The killing box of a spike, inside its 64-unit cell, standing on the cell's outer edge: a
// little narrower and lower than the drawn teeth, so a graze along a tip is no death but a
// ball that visibly sits on the teeth dies. Smaller boxes (30 x 18) lengthened a novice's
// first run by only a few seconds while letting balls pass visibly through the tips.
inline constexpr platform::Vec2 kSpikeBox{44, 30};

// --- Laser turrets ---
// Bullets at 200 u/s are a little faster than a hero at its first cap (150) and slower than
// one at its last (400): early on a bullet can be outrun only by jumping, late on a hero
// overtakes the bullets that rise ahead of it, so the reading changes as a run speeds up.
inline constexpr float kBulletSpeed = 200;
// The four-barrelled turret turns an eighth of a turn per volley: it alternates a "+" and an
// "x" of bullets, so the gaps a hero can slip through move, but predictably.
inline constexpr float kMultiTurretStep = 45;

// --- Hazards ---
// The collider sits between the spikle's body (19) and its tips (30): a touch that looks like a
// hit is one, a graze of a tip is not.
inline constexpr float kSpikleRadius = 22;
// Half-length of a line path and radius of a circle path: two and a half cells either way,
// which with the radius (122) stays inside the four-cell footprint the spikle reserves.
inline constexpr float kSpiklePathSize = 100;
// Thick enough to read as a track at a glance, thin beside the spikle.
inline constexpr float kSpiklePathWidth = 8;
// Three heroes' mass: a hit shoves a hero clearly and the ball hardly notices.
inline constexpr float kTrollBallMass = 3;
// Heavy and driven hard, so that heroes are swept by the arms and never stall them.
inline constexpr float kCrossMass = 5;
// Clockwise, a quarter turn a second at the base: an arm passes a point every second, which
// leaves a gap a hero at 150-400 u/s can time. The level raises it up to threefold.
inline constexpr float kCrossMotorSpeed = -90;
// Far above the push of a hero (365 at up to 88 units of lever, about 32000).
inline constexpr float kCrossMotorTorque = 2000000;
// Smaller than the swirl (56) so that a hero is thrown only once it is visibly in it.
inline constexpr float kBlackHoleRadius = 36;
// Generous: a pick-up at the centre of a spikle's circle is taken by a hero passing near it.
inline constexpr float kPowerupRadius = 34;

// --- Which prop can appear in which chunk ---
// A chunk draws each prop from the first LEVEL entries of `objects_order`, which hands out one
// more entry per chunk: entry j is first drawn at the chunk with COUNT j - 1 after a retry
// (LEVEL starts at 2) and at COUNT j in the first run of the process (LEVEL starts at 0). An
// entry's share of the entries so far is roughly its share of the props that fit:
//   0, 1, 2 decoration (bubble, crystal, bubble): the first chunks of a run, and the first of a
//           run after a retry (which draws entries 0-2), hold nothing to fear beyond the spikes;
//           the third entry also keeps a sixth of every later chunk's props harmless;
//   3  circling spikle     the first killer, with the first power-up guarded at its centre;
//   4  turret, aiming up   bullets rise across the path from below, one aim of three;
//   5  black hole          a throw forward, deadly only onto blocks;
//   6  four-barrel turret  a turning crossfire while passages are still wide enough for it
//                          (it needs 2 x 2 free cells, which narrow passages rarely leave);
//   7  troll ball          a pusher: harmless alone, but it shoves heroes into the spikes,
//                          and early on, where wide passages fit it everywhere, it was the
//                          commonest prop of all;
//   8  cross               a pusher that sweeps the passage;
//   9  static spikle       the killer players met most often: late, and one entry in ten;
//   10 up-down spikle      a mover that crosses the passage's height;
//   11 turret, aiming down bullets from above as well;
//   12 left-right spikle   a mover along the way, which asks for timing.
// Measured over 20 seeds (scripts/bot-reach, adverts off) with the same bot: with the static
// spikle at entry 2, the troll ball at 4 and two decoration entries, the novice's first run
// lasted a median 57 s and its tenth 33 s, a static spikle ending a third of all runs; with
// this order 70 s and 54 s, and the expert's runs a median 68 s instead of 49 s. A run after
// a retry meets every kind two chunks sooner than the first run of the process (LEVEL starts
// at 2), which is most of what its tenth run lacks. Every kind arrives by chunk 4 after a
// retry, so ten minutes of the expert meet them all. The list ends with an entry that is never
// drawn (LEVEL stops one short of the end).
enum class Prop {
    Bubble,
    Crystal,
    SpikleStatic,
    SpikleCircle,
    TrollBall,
    TurretUp,
    SpikleUpDown,
    Cross,
    TurretDown,
    SpikleLeftRight,
    BlackHole,
    MultiTurret
};
inline constexpr Prop kPropOrder[] = {
    Prop::Bubble,       Prop::Crystal,     Prop::Bubble,          Prop::SpikleCircle, Prop::TurretUp,
    Prop::BlackHole,    Prop::MultiTurret, Prop::TrollBall,       Prop::Cross,        Prop::SpikleStatic,
    Prop::SpikleUpDown, Prop::TurretDown,  Prop::SpikleLeftRight, Prop::Crystal,  // the last is never drawn
};

// --- Pickers (reference pixels of the 720-pixel-high interface) ---
// Song rows are 84 high: a 100 pitch leaves a 16 gap and shows seven rows on the screen.
inline constexpr float kSongRowPitch = 100;
// The centred skin grows to 1.5 x its 150-pixel row; 170 keeps it clear of its neighbours.
inline constexpr float kSkinRowPitch = 170;
// A flick loses most of its speed in a second and rests within about two, about ten rows on.
inline constexpr float kPickerDeceleration = 0.135f;

// --- Adverts ---
// The strip every screen keeps its controls above: the banner (560 x 80 reference pixels,
// AdOverlay::kBannerSize) and a finger's margin around it, so that a press meant for a
// control never lands on the banner.
inline constexpr platform::Vec2 kBannerSafeArea{600, 92};

}  // namespace scene::tuning
