/*
 * Plans and builds level chunks on a real host scene, then checks the resulting grid cell by cell
 * and, in the last test, the objects made from it. A chunk is planned in steps: InitBrush places
 * the passage, PaintBrush carves it until it returns false, and CreateObjects adds spikes and
 * props. Some tests call these steps by hand and then update the class-wide values themselves,
 * while others call Start, which does both. Those values (T_ORIGIN, T_FIRST_TIME, COUNT, LEVEL)
 * carry from one chunk to the next, so the order in which chunks are planned matters.
 */
#include "game/level/BlockChunk.h"

#include <gtest/gtest.h>

#include "game/level/Brick.h"
#include "game/level/Props.h"
#include "game/flow/CameraFollow.h"
#include "game/flow/ObjectPool.h"
#include "game/level/View.h"
#include "platform/core/Host.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

using platform::GameObject;

// Ids of the pieces in the fixture's `objects`.
constexpr int kSpikeUp = 3, kSpikeUpRare = 4, kSpikeDown = 5, kSpikeDownRare = 6, kProp2x2 = 7, kProp1x3 = 8, kPropLast = 9;

// Each test gets a new host, but the BlockChunk class values outlive it, so they are reset on
// construction and again on destruction.
class BlockChunkTest : public ::testing::Test {
protected:
    explicit BlockChunkTest(uint32_t seed = 11) : host(Config(seed)) {
        BlockChunk::ResetClassValues();
        platform::Scene& s = host.scene();
        camera = &s.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<platform::Camera>().orthographicSize = 320;
        camera->AddComponent<CameraFollow>();
        pool = &s.CreateObject("ObjectPool").AddComponent<ObjectPool>();
        s.CreateObject("layer_ticle");

        chunkTemplate = &s.CreateTemplate("BlockChunk");
        BlockChunk& bc = chunkTemplate->AddComponent<BlockChunk>();
        // Slots are indexed by piece id. Ids 1 and 2 get no piece here.
        bc.objects.resize(10);
        auto piece = [&](int id, const char* name, platform::Vec2 size) {
            GameObject& t = s.CreateTemplate(name);
            Props& p = t.AddComponent<Props>();
            p.id = id;
            p.size = size;
            // The slot must match the id stored in Props, because the tests read a cell's value as
            // a piece id.
            bc.objects[static_cast<size_t>(id)] = &t;
            return &t;
        };
        GameObject* block = piece(0, "block", {1, 1});
        block->AddComponent<platform::SpriteRenderer>();
        block->AddComponent<Brick>();
        piece(kSpikeUp, "spike_up", {1, 1});
        piece(kSpikeUpRare, "spike_up_rare", {1, 1});
        piece(kSpikeDown, "spike_down", {1, 1});
        piece(kSpikeDownRare, "spike_down_rare", {1, 1});
        piece(kProp2x2, "prop2x2", {2, 2});
        piece(kProp1x3, "prop1x3", {1, 3});
        piece(kPropLast, "prop_last", {1, 1});
        // Three entries on purpose: the first two can be drawn as LEVEL rises, and the last must
        // never turn up in a plan.
        bc.objects_order = {kProp2x2, kProp1x3, kPropLast};
        bc.spikes_up = {kSpikeUp, kSpikeUpRare};
        bc.spikes_down = {kSpikeDown, kSpikeDownRare};
        // Only these three kinds are pooled; the rare spikes and the props are not. The order
        // matters to the last test, which gives one buffer amount per prefab.
        for (int id : {0, kSpikeUp, kSpikeDown}) pool->objectPrefabs.push_back(bc.objects[static_cast<size_t>(id)]);
    }
    ~BlockChunkTest() override { BlockChunk::ResetClassValues(); }

    static platform::HostConfig Config(uint32_t seed) {
        platform::HostConfig c;
        c.seed = seed;
        return c;
    }

    // A chunk copied from the template, placed as the world driver places chunk k; not started.
    BlockChunk& NewChunk(int k) {
        // Chunks lie 1920 units apart, which is 30 cells of 64. Chunk 1 starts at x = 1440 and
        // chunk 2 at 3360.
        GameObject& o = host.scene().Instantiate(*chunkTemplate, {1920.0f * k - 480.0f, 20, 0});
        return *o.GetComponent<BlockChunk>();
    }
    // Runs a chunk's start-of-life planning, as its Start does.
    BlockChunk& PlannedChunk(int k) {
        BlockChunk& c = NewChunk(k);
        c.Start();
        return c;
    }

    // Owns the scene that the raw pointers below point into, so they are valid only while it
    // lives.
    platform::Host host;
    GameObject* camera = nullptr;
    ObjectPool* pool = nullptr;
    GameObject* chunkTemplate = nullptr;
};

TEST_F(BlockChunkTest, PassageSizeBoundsFollowCountFromAReset) {
    // Pairs of minimum and maximum, indexed by COUNT before the chunk is planned. The minimum
    // drops by one every two chunks until it reaches 4, and the maximum rises once, to 8. For
    // COUNT 5 that gives 7 - 5 / 2 = 5 and 8.
    const int expected[][2] = {{7, 7}, {7, 7}, {6, 8}, {6, 8}, {5, 8}, {5, 8}, {4, 8}, {4, 8}, {4, 8}, {4, 8}};
    for (int k = 0; k < 10; ++k) {
        BlockChunk& c = PlannedChunk(k + 1);
        SCOPED_TRACE(k);
        EXPECT_EQ(c.brush_size_min, expected[k][0]);
        EXPECT_EQ(c.brush_size_max, expected[k][1]);
        EXPECT_GE(c.brush_size, c.brush_size_min);
        EXPECT_LE(c.brush_size, c.brush_size_max);
        // Start advances COUNT itself; the tests that skip Start have to do it by hand.
        EXPECT_EQ(BlockChunk::COUNT, k + 1);
    }
    // LEVEL stops one short of the length of objects_order.
    EXPECT_EQ(BlockChunk::LEVEL, 2);
}

TEST_F(BlockChunkTest, FirstChunkOfARunHasAnOpenLeftHalfAndSizeSeven) {
    BlockChunk::T_ORIGIN = 4;  // left over from an earlier run: the passage continues there
    BlockChunk& c = PlannedChunk(1);
    EXPECT_EQ(c.brush_size, 7);
    EXPECT_TRUE(c.fastCreation);
    EXPECT_EQ(BlockChunk::T_FIRST_TIME, 0);
    // Half of the 30 columns, without rows 0 and 9, which belong to the floor and the ceiling.
    for (int x = 0; x < 15; ++x)
        for (int y = 1; y <= 8; ++y) ASSERT_EQ(c.Cell(x, y), BlockChunk::Reserve) << x << "," << y;
    // Planning the first chunk cleared T_FIRST_TIME, so this one is treated as an ordinary chunk.
    BlockChunk& next = PlannedChunk(2);
    EXPECT_FALSE(next.fastCreation);
}

TEST_F(BlockChunkTest, PassageStartsWhereThePreviousEndedClampedToFit) {
    struct Case {
        int origin, firstTime, wantRow;
    } cases[] = {
        {5, 1, 2},  // size 7 from row 5 would cut the ceiling: 10 - 7 - 1
        {1, 1, 1},
        {2, 1, 2},
    };
    // Only InitBrush runs here, so COUNT stays 0 and the size is 7 in each case. The start row is
    // then min(origin, 2), and the clamped row is written back to T_ORIGIN.
    for (const Case& k : cases) {
        BlockChunk::T_ORIGIN = k.origin;
        BlockChunk::T_FIRST_TIME = k.firstTime;
        BlockChunk& c = NewChunk(1);
        c.InitBrush();
        EXPECT_EQ(c.brush_size, 7);
        EXPECT_EQ(c.brush_idx_y, k.wantRow);
        EXPECT_EQ(BlockChunk::T_ORIGIN, k.wantRow);
    }
    // Over a run, each chunk's first square sits within one row of where the last one ended.
    BlockChunk::ResetClassValues();
    for (int k = 1; k <= 30; ++k) {
        int origin = BlockChunk::T_ORIGIN;
        BlockChunk& c = NewChunk(k);
        c.InitBrush();
        int start = c.brush_idx_y;
        if (origin >= 0) {
            // The highest row that still leaves the ceiling whole. With size 4 the limit is 10 - 4
            // - 1 = 5, so an origin of 6 starts at 5.
            int clamped = std::min(origin, c.h - c.brush_size - 1);
            EXPECT_EQ(start, clamped);
        }
        // The first call is made apart from the loop so that the row can be compared right after a
        // single step.
        ASSERT_TRUE(c.PaintBrush());
        EXPECT_LE(std::abs(c.brush_idx_y - start), 1);
        while (c.PaintBrush()) {
        }
        EXPECT_EQ(BlockChunk::T_ORIGIN, c.brush_idx_y);
        // Stands in for the updates Start would make; otherwise each chunk would count as the
        // first and keep the opening size.
        BlockChunk::T_FIRST_TIME = 0;
        BlockChunk::COUNT += 1;
    }
}

// Plans many chunks and checks the plan's invariants cell by cell.
TEST_F(BlockChunkTest, PlansKeepFloorCeilingPassageSpikesAndPropsApart) {
    // Totals over all chunks, checked at the end so that the loop cannot pass merely because no
    // spike or prop was ever placed.
    int props = 0, spikes = 0, second = 0;
    for (int k = 1; k <= 60; ++k) {
        SCOPED_TRACE(k);
        BlockChunk& c = NewChunk(k);
        c.InitBrush();
        while (c.PaintBrush()) {
        }
        // Copied between carving and CreateObjects, which writes spikes and props into the same
        // canvas. The checks below need both states.
        std::vector<int> carved = c.canvas;
        bool first = BlockChunk::T_FIRST_TIME == 1;
        // Read before the increment below, since this is the value the plan was made with.
        int level = BlockChunk::LEVEL;
        c.CreateObjects();
        BlockChunk::T_FIRST_TIME = 0;
        BlockChunk::COUNT += 1;
        if (BlockChunk::LEVEL < 2) BlockChunk::LEVEL += 1;
        // The canvas is stored column by column: with h = 10, cell (2, 5) is at index 25.
        auto was = [&](int x, int y) { return carved[static_cast<size_t>(x * c.h + y)]; };

        int reservedByProps = 0;
        for (int x = 0; x < c.w; ++x) {
            // Asserted before the rows are scanned: with both edge rows solid, no spike can sit
            // there, so the y + 1 and y - 1 lookups below stay inside the grid.
            ASSERT_EQ(c.Cell(x, 0), BlockChunk::Hard);
            ASSERT_EQ(c.Cell(x, c.h - 1), BlockChunk::Hard);
            for (int y = 0; y < c.h; ++y) {
                int v = c.Cell(x, y);
                if (v == kSpikeDown || v == kSpikeDownRare) {
                    ++spikes;
                    EXPECT_EQ(was(x, y), BlockChunk::Empty);
                    // A downward spike hangs from a block directly above it.
                    EXPECT_EQ(c.Cell(x, y + 1), BlockChunk::Hard);
                } else if (v == kSpikeUp || v == kSpikeUpRare) {
                    ++spikes;
                    EXPECT_EQ(was(x, y), BlockChunk::Empty);
                    // An upward spike stands on a block directly below it.
                    EXPECT_EQ(c.Cell(x, y - 1), BlockChunk::Hard);
                } else if (v == kProp2x2 || v == kProp1x3) {
                    ++props;
                    if (v == kProp1x3) {
                        ++second;
                        EXPECT_GE(level, 2) << "below LEVEL 2 only objects_order[0] is drawn";
                    }
                    // The cell holding the id is the lower left corner of the footprint; the
                    // prop's other cells are marked Reserve.
                    int pw = v == kProp2x2 ? 2 : 1, ph = v == kProp2x2 ? 2 : 3;
                    ASSERT_LE(x + pw, c.w);
                    // Must stop the test on failure: the lookup would not notice a row past the
                    // top, as (3, 10) gives index 40, which is cell (4, 0).
                    ASSERT_LE(y + ph, c.h);
                    for (int i = 0; i < pw; ++i)
                        for (int j = 0; j < ph; ++j) {
                            EXPECT_EQ(was(x + i, y + j), BlockChunk::Empty);
                            if (i || j) {
                                EXPECT_EQ(c.Cell(x + i, y + j), BlockChunk::Reserve);
                            }
                        }
                    // The corner holds the id, so a 2x2 prop adds 3 reserved cells and a 1x3 prop
                    // adds 2.
                    reservedByProps += pw * ph - 1;
                } else if (v == BlockChunk::Empty) {
                    EXPECT_EQ(was(x, y), BlockChunk::Empty);
                } else if (v == BlockChunk::Hard) {
                    EXPECT_EQ(was(x, y), BlockChunk::Hard);
                } else {
                    ASSERT_EQ(v, BlockChunk::Reserve) << "the last entry of objects_order is never drawn";
                }
            }
        }
        // Outside the first chunk, reserved cells come only from props: footprints are disjoint.
        if (!first) {
            int reserved = 0;
            for (int v : c.canvas) reserved += v == BlockChunk::Reserve;
            // A cell shared by two props would be added twice to the sum but found once in the
            // canvas, so the totals would differ.
            EXPECT_EQ(reserved, reservedByProps);
        }
    }
    EXPECT_GT(props, 0);
    EXPECT_GT(spikes, 0);
    EXPECT_GT(second, 0);
}

TEST_F(BlockChunkTest, SearchSpaceTakesOnlyAFreeRectangleInsideTheGrid) {
    BlockChunk& c = NewChunk(1);
    c.InitBrush();
    std::fill(c.canvas.begin(), c.canvas.end(), static_cast<int>(BlockChunk::Empty));
    c.SetCell(5, 5, BlockChunk::Hard);
    // Covers columns 4 to 5 and rows 4 to 5, so only the far corner is blocked. Cell (4, 4) is
    // free, which lets the check below show that a failed search leaves no marks.
    EXPECT_FALSE(c.SearchSpace(4, 4, 2, 2));  // touches the block
    EXPECT_FALSE(c.SearchSpace(29, 0, 2, 1)); // reaches past the right edge
    EXPECT_FALSE(c.SearchSpace(0, 9, 1, 2));  // reaches past the top
    EXPECT_EQ(c.Cell(4, 4), BlockChunk::Empty) << "a failed search changes nothing";
    EXPECT_TRUE(c.SearchSpace(0, 0, 0, 3));   // empty rectangle: succeeds, marks nothing
    EXPECT_EQ(c.Cell(0, 0), BlockChunk::Empty);
    EXPECT_TRUE(c.SearchSpace(1, 1, 2, 2));
    EXPECT_EQ(c.Cell(2, 2), BlockChunk::Reserve);
    EXPECT_FALSE(c.SearchSpace(2, 2, 1, 1)) << "a reserved cell is taken";
}

// Builds a whole chunk and gives it back to the pool once the view has left it.
TEST_F(BlockChunkTest, BuildsStretchedFloorAndCeilingAndPoolsItsPiecesWhenLeftBehind) {
    pool->amountToBuffer = {4, 4, 4};
    host.RunFrame();  // the pool fills its stock
    size_t stock = pool->pooledObjects["block"].size();
    ASSERT_EQ(stock, 4u);

    // Uses up the first-chunk state, so that chunk 2 below is built as an ordinary one.
    PlannedChunk(1);  // the first of the run builds one column per frame
    BlockChunk& c = NewChunk(2);
    for (int f = 0; f < 60 * 4; ++f) host.RunFrame();
    ASSERT_GE(c.superx, c.w) << "every column built";

    int floors = 0, ceilings = 0, blocks = 0;
    for (platform::Transform* t : c.transform().children()) {
        GameObject& o = t->gameObject();
        platform::Vec3 lp = t->localPosition();
        if (o.GetComponent<Brick>()) {
            ++blocks;
            float cells = t->localScale().x;
            // Positions are block centres. The full floor gives (960 - 32 * 30) / 64 = 0, and a
            // single cell centred at 224 gives column 3.
            float left = (lp.x - 32.0f * cells) / 64.0f;  // a stretched block starts on a cell edge
            EXPECT_FLOAT_EQ(left, std::round(left));
            // A pooled block shows its tile once per cell it stands for.
            const platform::Material& m = o.GetComponent<platform::SpriteRenderer>()->material();
            EXPECT_EQ(m.GetFloat("RepeatX"), cells);
            EXPECT_EQ(m.GetFloat("RepeatY"), 1.0f);
            // Ten rows of 64 are centred on the chunk, so row 0 has its centre at -320 + 32 = -288
            // and row 9 at 288.
            if (lp.y == -288.0f) {
                ++floors;
                EXPECT_EQ(cells, 30.0f);
                EXPECT_FLOAT_EQ(lp.x, 960.0f);
            }
            if (lp.y == 288.0f) {
                ++ceilings;
                EXPECT_EQ(cells, 30.0f);
            }
        }
    }
    EXPECT_EQ(floors, 1);
    EXPECT_EQ(ceilings, 1);
    int children = c.transform().childCount();
    ASSERT_GT(children, 2);

    // Turns false once the object is destroyed, so it can be tested after the chunk is gone.
    platform::Ref<GameObject> chunkObj = &c.gameObject();
    // The later comparison is a lower bound, because blocks counts only Brick pieces while pooled
    // spikes come back as well.
    size_t idleBefore = 0;
    for (auto& [name, list] : pool->pooledObjects) idleBefore += list.size();
    // The chunk ends 1920 units right of its position; adding the view's extent and one more unit
    // puts the whole chunk behind the view.
    camera->transform().SetPosition({chunkObj->transform().position().x + 1920 + view::HorzExtent() + 1, 0, -10});
    host.RunFrame();
    EXPECT_FALSE(chunkObj) << "the chunk removed itself";
    size_t idleAfter = 0;
    for (auto& [name, list] : pool->pooledObjects) idleAfter += list.size();
    // Every pooled kind came back; props (not pooled in this fixture) went with the chunk.
    EXPECT_GE(idleAfter, idleBefore + static_cast<size_t>(blocks));
    for (auto& [name, list] : pool->pooledObjects)
        for (auto& o : list) {
            ASSERT_TRUE(o);
            EXPECT_FALSE(o->activeSelf());
            // Lists are keyed by piece name, so a piece returned to the wrong list would show
            // here.
            EXPECT_EQ(o->name(), name);
        }
}

}  // namespace
}  // namespace game
