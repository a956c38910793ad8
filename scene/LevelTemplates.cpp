#include "scene/LevelTemplates.h"

#include <cmath>

#include "game/flow/ObjectPool.h"
#include "game/level/BackgroundChunk.h"
#include "game/level/BackgroundColor.h"
#include "game/level/BlockChunk.h"
#include "game/level/Brick.h"
#include "game/level/GoalLine.h"
#include "game/level/Props.h"
#include "game/level/Sticky.h"
#include "game/level/Ticle.h"
#include "game/level/TicleGenerator.h"
#include "platform/core/Host.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/EffectTemplates.h"
#include "scene/HazardTemplates.h"
#include "scene/LaserTemplates.h"
#include "scene/LevelArt.h"
#include "scene/SongSet.h"
#include "scene/Tuning.h"
#include "scene/art/Palette.h"

namespace scene {

namespace {

using platform::GameObject;
using platform::LayerMask;
using platform::Scene;
using platform::Vec2;

// Piece ids: indices into the chunk's `objects`. 1 and 2 are the cell codes Empty and
// Reserve, so those slots stay empty.
enum PieceId : int {
    kBlock = 0,
    kSpikeUp = 3,
    kSpikeUpRare = 4,
    kSpikeDown = 5,
    kSpikeDownRare = 6,
    kPropBubble = 7,
    kPropCrystal = 8,
    kPieceCount = 9,
};

int Layer(const char* name) { return LayerMask::NameToLayer(name); }

platform::SpriteRenderer& AddSprite(GameObject& o, std::shared_ptr<platform::Sprite> sprite, const char* layer,
                                    int order = 0) {
    auto& sr = o.AddComponent<platform::SpriteRenderer>();
    sr.sprite = std::move(sprite);
    sr.sortingLayerName = layer;
    sr.sortingOrder = order;
    return sr;
}

GameObject& Piece(Scene& s, const char* name, int id, Vec2 size) {
    GameObject& t = s.CreateTemplate(name);
    auto& p = t.AddComponent<game::Props>();
    p.id = id;
    p.size = size;
    return t;
}

GameObject& Block(Scene& s, const LevelArt& art) {
    GameObject& t = Piece(s, "block", kBlock, {1, 1});
    t.SetLayer(Layer("Block"));
    t.AddComponent<game::Brick>();
    AddSprite(t, art.block, "Blocks");
    // Follows the block's scale: a run of c blocks is one c-cell-wide box.
    t.AddComponent<platform::BoxCollider2D>(Vec2{64, 64});
    return t;
}

// A spike fills the lower (floor) or upper (ceiling) part of its cell; its collider is a
// little smaller than its picture, so that a graze along a tip is not a death.
GameObject& Spike(Scene& s, const char* name, int id, bool floor, std::shared_ptr<platform::Sprite> sprite) {
    GameObject& t = Piece(s, name, id, {1, 1});
    t.SetTag("Spike");
    t.SetLayer(Layer("Spike"));
    AddSprite(t, std::move(sprite), "Blocks", 1);
    auto& box = t.AddComponent<platform::BoxCollider2D>(tuning::kSpikeBox);
    // The box sits on the spike's base (the cell's outer edge).
    const float fromCentre = 32.0f - tuning::kSpikeBox.y * 0.5f - 2.0f;
    box.SetOffset({0, floor ? -fromCentre : fromCentre});
    return t;
}

// Decorative props: a picture on the first child that Sticky wobbles.
GameObject& Prop(Scene& s, const char* name, int id, Vec2 size, std::shared_ptr<platform::Sprite> sprite,
                 float scale, platform::Color tint) {
    GameObject& t = Piece(s, name, id, size);
    t.AddComponent<game::Sticky>();
    GameObject& look = s.CreateObject("look", &t.transform());
    look.transform().SetLocalScale({scale, scale, 1});
    AddSprite(look, std::move(sprite), "Items", -1).color = tint;
    return t;
}

GameObject& TicleTemplate(Scene& s, const LevelArt& art) {
    GameObject& t = s.CreateTemplate("ticle");
    t.SetLayer(Layer("Ticle"));
    platform::Rigidbody2DDef def;
    def.mass = tuning::kTicleMass;
    def.gravityScale = 0;
    def.drag = tuning::kTicleDrag;
    def.freezeRotation = true;
    t.AddComponent<platform::Rigidbody2D>(def);
    auto& c = t.AddComponent<platform::CircleCollider2D>(tuning::kTicleRadius);
    c.SetSharedMaterial({0, 0.8f});  // particles bounce off blocks
    AddSprite(t, art.ticleSkins.empty() ? nullptr : art.ticleSkins.front(), "Items");
    auto& ticle = t.AddComponent<game::Ticle>();
    ticle.skins = art.ticleSkins;
    ticle.sound_collect = Sound("collect");
    return t;
}

GameObject& GoalTemplate(Scene& s, const LevelArt& art) {
    GameObject& t = s.CreateTemplate("goal");
    t.SetTag("Goal");
    t.AddComponent<game::GoalLine>();
    auto& box = t.AddComponent<platform::BoxCollider2D>(game::GoalLine::SIZE);
    box.SetIsTrigger(true);
    auto& sr = AddSprite(t, art.goal, "Items", -2);
    sr.drawMode = platform::SpriteDrawMode::Tiled;  // the tile repeats up the whole height
    sr.size = {24, game::GoalLine::SIZE.y};
    return t;
}

// The stretch before the first generated chunk (x below 1440): an open floor and ceiling
// under the title screen and the first jumps, made of the block piece itself.
void BuildOpening(Scene& s, GameObject& block) {
    const float right = game::BlockChunk::SIZE.x - 480.0f;  // where chunk 1 begins
    // Whole cells, counted back from chunk 1, from well left of the first view: a fraction
    // would end the row on a cut tile right where the first chunk's blocks begin.
    const float cells = std::ceil((right + game::BlockChunk::SIZE.x * 0.25f + 480.0f) / 64.0f);
    const float left = right - cells * 64.0f;
    for (float y : {20.0f - 320.0f + 32.0f, 20.0f + 320.0f - 32.0f}) {
        GameObject& row = s.Instantiate(block, {left + (right - left) * 0.5f, y, 0}, 0);
        row.SetName("opening");
        row.transform().SetLocalScale({cells, 1, 1});
    }
}

void FillBackground(Scene& s, GameObject& chunk, const LevelArt& art) {
    chunk.transform().SetLocalPosition({0, 0, 0});
    chunk.AddComponent<game::BackgroundChunk>();
    GameObject& back = s.CreateObject("backdrop", &chunk.transform());
    auto& tile = AddSprite(back, art.backdrop, "Background", -10);
    tile.drawMode = platform::SpriteDrawMode::Tiled;
    tile.size = game::BackgroundChunk::SIZE;
    // A soft left edge over the last tile of the chunk before: the two chunks' colours blend
    // there instead of meeting at a hard line. The backdrop's colour reaches it too.
    if (art.backdropFringe) {
        const float w = art.backdropFringe->size().x;
        GameObject& fringe = s.CreateObject("backdrop_fringe", &back.transform());
        fringe.transform().SetLocalPosition({-(game::BackgroundChunk::SIZE.x + w) * 0.5f, 0, 0});
        auto& edge = AddSprite(fringe, art.backdropFringe, "Background", -9);
        edge.drawMode = platform::SpriteDrawMode::Tiled;
        edge.size = {w, game::BackgroundChunk::SIZE.y};
    }
    auto& bc = back.AddComponent<game::BackgroundColor>();
    bc.colors = art.backdropColors;
    // Shapes drift through a few tints of their own; the in-game ones keep theirs.
    const Vec2 spots[] = {{-700, 150}, {-250, -180}, {200, 120}, {650, -90}};
    for (size_t i = 0; i < std::size(spots); ++i) {
        GameObject& shape = s.CreateObject("shape", &chunk.transform());
        shape.transform().SetLocalPosition({spots[i].x, spots[i].y, 0});
        shape.transform().SetLocalScale({9.0f + 3.0f * static_cast<float>(i % 2), 9.0f + 3.0f * static_cast<float>(i % 2), 1});
        AddSprite(shape, art.backgroundShapes.empty() ? nullptr : art.backgroundShapes[i % art.backgroundShapes.size()],
                  "Background", -5);
        auto& c = shape.AddComponent<game::BackgroundColor>();
        c.colors = art.shapeColors;
        c.inGame = i % 2 == 1;
    }
}

}  // namespace

void InstallPhysics(platform::Host& host) {
    const char* names[] = {"Ticle", "Hero", "HeroDead", "Block", "Spikle", "Spike", "Cross", "Magnet"};
    for (int i = 0; i < 8; ++i) LayerMask::SetLayerName(8 + i, names[i]);
    platform::Physics2D::SetGravity({0, tuning::kGravity});
    auto ignore = [](const char* a, const char* b) { platform::Physics2D::IgnoreLayerCollision(Layer(a), Layer(b)); };
    // Particles bounce off blocks and crosses and are seen by magnets; everything else passes
    // through them (heroes collect them by an overlap test, not by touching).
    for (const char* other : {"Default", "Ticle", "Hero", "HeroDead", "Spike", "Spikle"}) ignore("Ticle", other);
    // Heroes pass through each other: a crowd of balls must not push its members into spikes.
    ignore("Hero", "Hero");
    ignore("Hero", "HeroDead");
    ignore("Hero", "Magnet");
    // A dead hero only falls onto blocks.
    for (const char* other : {"Default", "HeroDead", "Spike", "Spikle", "Cross", "Magnet"}) ignore("HeroDead", other);
    // The magnet's field sees particles and nothing else (no early goal lines).
    for (const char* other : {"Default", "Magnet", "Block", "Spike", "Spikle", "Cross"}) ignore("Magnet", other);
    // Every hero asks for the particle under it every step: particles are kept in a list of
    // their own, so that the question does not walk a crowd of heroes in the broad phase.
    platform::PhysicsWorld::Of(host).IndexLayer(Layer("Ticle"));
}

void BuildLevel(Scene& s, const LevelTemplates& t, GameObject& pool) {
    const LevelArt art = LevelLook();

    GameObject& block = Block(s, art);
    GameObject& spikeUp = Spike(s, "spike_up", kSpikeUp, true, art.floorSpike);
    GameObject& spikeUpRare = Spike(s, "spike_up_rare", kSpikeUpRare, true, art.floorSpikeRare);
    GameObject& spikeDown = Spike(s, "spike_down", kSpikeDown, false, art.ceilingSpike);
    GameObject& spikeDownRare = Spike(s, "spike_down_rare", kSpikeDownRare, false, art.ceilingSpikeRare);
    GameObject& bubble = Prop(s, "prop_bubble", kPropBubble, {1, 1}, art.propSmall, 1.6f, {1, 1, 1, 0.8f});
    GameObject& crystal = Prop(s, "prop_crystal", kPropCrystal, {2, 2}, art.propLarge, 4.0f,
                               palette::Alpha(palette::kCrystal, 0.7f));

    auto& chunk = t.blockChunk->AddComponent<game::BlockChunk>();
    chunk.objects.resize(kPieceCount);
    for (GameObject* p : {&block, &spikeUp, &spikeUpRare, &spikeDown, &spikeDownRare, &bubble, &crystal})
        chunk.objects[static_cast<size_t>(p->GetComponent<game::Props>()->id)] = p;
    const HazardIds hz = AddHazardPieces(s, chunk);
    const LaserPieces lasers = BuildLaserPieces(s, chunk.objects);
    BuildEffects(s, lasers.hitFlash);
    // One more entry becomes available per chunk (Tuning.h says which and why).
    chunk.objects_order.clear();
    for (tuning::Prop p : tuning::kPropOrder) {
        using P = tuning::Prop;
        switch (p) {
            case P::Bubble: chunk.objects_order.push_back(kPropBubble); break;
            case P::Crystal: chunk.objects_order.push_back(kPropCrystal); break;
            case P::SpikleStatic: chunk.objects_order.push_back(hz.spikleStatic); break;
            case P::SpikleCircle: chunk.objects_order.push_back(hz.spikleCircle); break;
            case P::TrollBall: chunk.objects_order.push_back(hz.trollBall); break;
            case P::TurretUp: chunk.objects_order.push_back(lasers.turretUp); break;
            case P::SpikleUpDown: chunk.objects_order.push_back(hz.spikleUpDown); break;
            case P::Cross: chunk.objects_order.push_back(hz.cross); break;
            case P::TurretDown: chunk.objects_order.push_back(lasers.turretDown); break;
            case P::SpikleLeftRight: chunk.objects_order.push_back(hz.spikleLeftRight); break;
            case P::BlackHole: chunk.objects_order.push_back(hz.blackHole); break;
            case P::MultiTurret: chunk.objects_order.push_back(lasers.multiTurret); break;
        }
    }
    chunk.spikes_up = {kSpikeUp, kSpikeUpRare};
    chunk.spikes_down = {kSpikeDown, kSpikeDownRare};

    auto& op = *pool.GetComponent<game::ObjectPool>();
    auto stock = [&](GameObject& kind, int n) {
        op.objectPrefabs.emplace_back(&kind);
        op.amountToBuffer.push_back(n);
    };
    stock(block, tuning::kPoolBlocks);
    stock(spikeUp, tuning::kPoolSpikes);
    stock(spikeDown, tuning::kPoolSpikes);
    stock(spikeUpRare, tuning::kPoolRare);
    stock(spikeDownRare, tuning::kPoolRare);
    stock(bubble, tuning::kPoolProps);
    stock(crystal, tuning::kPoolProps);

    BuildOpening(s, block);
    FillBackground(s, *t.backgroundChunk, art);
    // Background chunk 0 (centred on x = 0) belongs to the opening; the world driver lays 1, 2, ...
    GameObject* back = s.Find("layer_background");
    s.Instantiate(*t.backgroundChunk, {0, 0, 0}, 0, back ? &back->transform() : nullptr);

    GameObject& gen = s.CreateObject("TicleGenerator");
    auto& tg = gen.AddComponent<game::TicleGenerator>();
    tg.ticle.Reset(&TicleTemplate(s, art));
    tg.goal.Reset(&GoalTemplate(s, art));
}

void InstallLevelState(platform::Host& host) {
    host.SetStateSection("ticles", [] { return nlohmann::json(game::Ticle::LiveCount()); });
    host.SetStateSection("goals", [] {
        return nlohmann::json(platform::Host::Current().scene().FindAll<game::GoalLine>().size());
    });
    host.SetStateSection("level", [] {
        using game::BlockChunk;
        return nlohmann::json{{"LEVEL", BlockChunk::LEVEL},
                              {"COUNT", BlockChunk::COUNT},
                              {"T_ORIGIN", BlockChunk::T_ORIGIN},
                              {"T_FIRST_TIME", BlockChunk::T_FIRST_TIME},
                              {"BRUSHSIZE_MIN", BlockChunk::BRUSHSIZE_MIN},
                              {"BRUSHSIZE_MAX", BlockChunk::BRUSHSIZE_MAX}};
    });
}

}  // namespace scene
