/*
 * Builds a template object for each kind of hazard and lists them as pieces of a chunk. Every
 * template function sets up the body, look and behaviour of one object; Append then gives it a
 * footprint and stores it, and its index in the chunk's list comes back as its id. The four
 * spikles share one path template, which is therefore made before them. Separately, HazardCounts
 * reads the running scene and tells how many hazards of each kind it holds.
 */
#include "scene/HazardTemplates.h"

#include "game/hazards/BlackHoleCore.h"
#include "game/hazards/Circle.h"
#include "game/hazards/Cross.h"
#include "game/hazards/FrostTint.h"
#include "game/hazards/LaserBullet.h"
#include "game/hazards/LaserBulletHit.h"
#include "game/hazards/LaserMultiTurret.h"
#include "game/hazards/LaserTurret.h"
#include "game/hazards/Spikle.h"
#include "game/hazards/SpiklePath.h"
#include "game/hazards/TrollBall.h"
#include "game/level/BlockChunk.h"
#include "game/level/Props.h"
#include "platform/core/Host.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/SongSet.h"
#include "scene/Tuning.h"
#include "scene/art/Art.h"
#include "scene/art/ArtHazards.h"
#include "scene/art/Palette.h"

namespace scene {

namespace {

using game::SpikleBehav;
using platform::GameObject;
using platform::LayerMask;
using platform::Scene;
using platform::Vec2;

int Layer(const char* name) {
    return LayerMask::NameToLayer(name);
}

// The layer is the same for all hazard sprites, so `order` only ranks them among themselves: the
// black hole's swirl at -2 lies behind the pieces at 0.
platform::SpriteRenderer& AddSprite(GameObject& o, std::shared_ptr<platform::Sprite> sprite, int order = 0) {
    auto& sr = o.AddComponent<platform::SpriteRenderer>();
    sr.sprite = std::move(sprite);
    sr.sortingLayerName = "Items";
    sr.sortingOrder = order;
    return sr;
}

// The id is the length of the list before the piece goes in: with 5 pieces there, the next gets id
// 5 and lands at index 5. Removing or reordering entries later would make the ids already handed
// out point at other pieces. `size` is in cells.
int Append(game::BlockChunk& chunk, GameObject& piece, Vec2 size, bool boundToChunk = true) {
    auto& p = piece.AddComponent<game::Props>();
    p.id = static_cast<int>(chunk.objects.size());
    p.size = size;
    p.boundToChunk = boundToChunk;
    chunk.objects.emplace_back(&piece);
    return p.id;
}

// The line's points count from the object itself, so a path moves along with it. None are set
// here.
GameObject& SpiklePathTemplate(Scene& s) {
    GameObject& t = s.CreateTemplate("spikle_path");
    auto& lr = t.AddComponent<platform::LineRenderer>();
    lr.useWorldSpace = false;
    lr.texture = Art::Get().pathTexture();
    lr.SetWidth(tuning::kSpiklePathWidth);
    lr.SetColor(palette::Alpha(palette::kTrack, 0.6f));
    t.AddComponent<game::SpiklePath>();
    return t;
}

// Serves all four behaviours: only the name and `behav` differ, while body, radius and path size
// are shared, so a change here reaches every spikle. The still one is given the path template too.
GameObject& SpikleTemplate(Scene& s, const char* name, SpikleBehav behav, GameObject& pathTemplate) {
    GameObject& t = s.CreateTemplate(name);
    t.AddComponent<game::FrostTint>();  // iced while hazards are frozen
    t.SetTag("Spikle");
    t.SetLayer(Layer("Spikle"));
    platform::Rigidbody2DDef def;
    def.bodyType = platform::RigidbodyType2D::Kinematic;  // moved along its path by the spikle
    def.gravityScale = 0;
    t.AddComponent<platform::Rigidbody2D>(def);
    t.AddComponent<platform::CircleCollider2D>(tuning::kSpikleRadius);
    // The visual is the first child: the beat punches it, the death shrinks the whole spikle.
    GameObject& look = s.CreateObject("visual", &t.transform());
    AddSprite(look, HazardLook().spikle);
    auto& sp = t.AddComponent<game::Spikle>();
    sp.behav = behav;
    sp.path_size = tuning::kSpiklePathSize;
    sp.spikle_path_pref.Reset(&pathTemplate);
    return t;
}

GameObject& TrollBallTemplate(Scene& s) {
    GameObject& t = s.CreateTemplate("troll_ball");
    t.AddComponent<game::FrostTint>();  // iced while hazards are frozen
    t.SetLayer(Layer("Cross"));
    platform::Rigidbody2DDef def;
    def.mass = tuning::kTrollBallMass;
    // Nothing slows the spin, and `gravityScale` keeps its default, where the spikles and the
    // cross set it to 0.
    def.angularDrag = 0;
    t.AddComponent<platform::Rigidbody2D>(def);
    // SIZE.x is the ball's diameter, halved here for the radius. The sprite comes from HazardLook,
    // so a new SIZE alone does not alter the picture.
    auto& c = t.AddComponent<platform::CircleCollider2D>(game::TrollBall::SIZE.x * 0.5f);
    c.SetSharedMaterial({0, 1});  // no friction, full bounce: it keeps bouncing between floor and ceiling
    AddSprite(t, HazardLook().trollBall);
    t.AddComponent<game::TrollBall>();
    return t;
}

GameObject& CrossTemplate(Scene& s) {
    GameObject& t = s.CreateTemplate("cross");
    t.AddComponent<game::FrostTint>();  // iced while hazards are frozen
    t.SetLayer(Layer("Cross"));
    platform::Rigidbody2DDef def;
    def.mass = tuning::kCrossMass;
    def.gravityScale = 0;
    def.angularDrag = 0;
    t.AddComponent<platform::Rigidbody2D>(def);
    // Two bars at right angles form the cross, overlapping in a square at its centre. The
    // thickness is 15% of the length: an arm of 100 would be 15 thick.
    const float arm = HazardArt::kCross, thick = HazardArt::kCross * 0.15f;
    t.AddComponent<platform::BoxCollider2D>(Vec2{arm, thick});
    t.AddComponent<platform::BoxCollider2D>(Vec2{thick, arm});
    // With no gravity and no angular drag on the body, the turning is left to this motor. Its
    // speed and torque have no effect until the motor is switched on as well.
    auto& j = t.AddComponent<platform::HingeJoint2D>();
    j.SetMotor({tuning::kCrossMotorSpeed, tuning::kCrossMotorTorque});
    j.SetUseMotor(true);
    AddSprite(t, HazardLook().cross);
    t.AddComponent<game::Cross>();
    return t;
}

GameObject& BlackHoleTemplate(Scene& s) {
    GameObject& t = s.CreateTemplate("black_hole");
    t.AddComponent<game::FrostTint>();  // iced while hazards are frozen
    t.SetLayer(Layer("Cross"));  // met by heroes, particles and balls; not by dead heroes
    // A trigger reports what overlaps it but does not push it away, so bodies can enter the hole.
    t.AddComponent<platform::CircleCollider2D>(tuning::kBlackHoleRadius).SetIsTrigger(true);
    t.AddComponent<game::BlackHoleCore>().sound_warp = Sound("warp");
    GameObject& swirl = s.CreateObject("swirl", &t.transform());
    AddSprite(swirl, HazardLook().blackHole, -2);
    GameObject& rim = s.CreateObject("rim", &t.transform());
    auto& lr = rim.AddComponent<platform::LineRenderer>();
    lr.useWorldSpace = false;
    lr.SetWidth(3);
    lr.SetColor(platform::Color::Hex(0xe3c2ff, 0.9f));
    // Equal radii make it round, drawn as 36 segments of 10 degrees each. The rim is only a
    // picture: the collider has its own radius, kBlackHoleRadius, and changing one leaves the
    // other as it is.
    auto& c = rim.AddComponent<game::Circle>();
    c.segments = 36;
    c.sortingLayer = "Items";
    c.xradius = c.yradius = HazardArt::kBlackHole * 0.46f;
    return t;
}

}  // namespace

// Appends a new set of templates at each call, so the ids hold only for the chunk passed in. On an
// empty list they run from 0 for the still spikle to 6 for the black hole.
HazardIds AddHazardPieces(Scene& s, game::BlockChunk& chunk) {
    GameObject& path = SpiklePathTemplate(s);
    // Footprints in cells keep each hazard's whole reach inside free passage: a path of
    // half-length 100 plus the spikle's radius is 122, under the 128 of a four-cell span. A
    // still spikle keeps a cell of free passage all round it.
    HazardIds ids;
    ids.spikleStatic = Append(chunk, SpikleTemplate(s, "spikle_static", SpikleBehav::Static, path), {3, 3});
    // Sizes are width, then height, and the long side follows the motion: {1, 4} for up and down,
    // {4, 1} for left and right. Swapped, the path would reach beyond the cells kept free for it.
    ids.spikleUpDown = Append(chunk, SpikleTemplate(s, "spikle_updown", SpikleBehav::UpDown, path), {1, 4});
    ids.spikleLeftRight =
        Append(chunk, SpikleTemplate(s, "spikle_leftright", SpikleBehav::LeftRight, path), {4, 1});
    ids.spikleCircle = Append(chunk, SpikleTemplate(s, "spikle_circle", SpikleBehav::Circle, path), {4, 4});
    // The ball roams beyond its chunk: it is not removed with it but when the view leaves it.
    ids.trollBall = Append(chunk, TrollBallTemplate(s), {1, 1}, false);
    ids.cross = Append(chunk, CrossTemplate(s), {3, 3});
    ids.blackHole = Append(chunk, BlackHoleTemplate(s), {2, 2});
    return ids;
}

nlohmann::json HazardCounts() {
    const platform::Scene& s = platform::Host::Current().scene();
    // Every key is written even when its count is 0, so a reader need not test for a missing one.
    nlohmann::json counts = nlohmann::json::object();
    int spikles = 0;
    // A dead spikle can still be in the scene while it shrinks, so it is left out. The other kinds
    // count for as long as they are found.
    for (const game::Spikle* sp : s.FindAll<game::Spikle>()) spikles += sp->isDead() ? 0 : 1;
    counts["Spikle"] = spikles;
    counts["TrollBall"] = s.FindAll<game::TrollBall>().size();
    counts["Cross"] = s.FindAll<game::Cross>().size();
    counts["BlackHoleCore"] = s.FindAll<game::BlackHoleCore>().size();
    counts["LaserTurret"] = s.FindAll<game::LaserTurret>().size();
    counts["LaserMultiTurret"] = s.FindAll<game::LaserMultiTurret>().size();
    // Bullets are counted from the class's own list, not by a search of the scene.
    counts["LaserBullet"] = game::LaserBullet::Live().size();
    counts["LaserBulletHit"] = s.FindAll<game::LaserBulletHit>().size();
    return counts;
}

// The counting is done whenever the section is read, and on the host that is current at that
// moment.
void InstallHazardState(platform::Host& host) {
    host.SetStateSection("hazards", [] { return HazardCounts(); });
}

}  // namespace scene
