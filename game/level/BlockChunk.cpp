/*
 * Plans a whole chunk in Start and builds it over later frames in Update. The plan lives in
 * `canvas`: it is filled with Hard, carved by the brush, given spikes and props, and then read one
 * column at a time by DrawCanvas, which also edits it. The static values link the chunks: each
 * start takes over the last passage row and the brush range, and leaves its own for the next.
 */
#include "game/level/BlockChunk.h"

#include "game/level/Brick.h"
#include "game/level/Props.h"
#include "game/level/View.h"
#include "game/flow/ObjectPool.h"
#include "platform/core/Host.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace game {

using platform::GameObject;
using platform::Random::Range;

void BlockChunk::ResetClassValues() {
    SIZE = kBlockChunkSize;
    T_ORIGIN = -1;
    T_FIRST_TIME = 1;
    COUNT = 0;
    LEVEL = 0;
    BRUSHSIZE_MIN = 1;
    BRUSHSIZE_MAX = 1;
}

int BlockChunk::Cell(int x, int y) const {
    // Callers look at neighbours without checking the edges; -1 equals neither Hard nor Empty, so
    // such a test simply fails.
    if (x < 0 || y < 0 || x >= w || y >= h) return -1;
    return canvas[static_cast<size_t>(x * h + y)];
}

void BlockChunk::Start() {
    layerTicle.Reset(platform::FindObject("layer_ticle"));
    InitBrush();
    int startRow = brush_idx_y;
    while (PaintBrush()) {
    }
    CreateObjects();
    // The trace needs the finished plan, so it comes before Update starts to draw: drawing a run
    // of blocks overwrites its cells with Reserve.
    TraceStart(COUNT, startRow);
    if (T_FIRST_TIME == 1) {
        T_FIRST_TIME = 0;
        fastCreation = true;
    }
    COUNT += 1;
    // LEVEL rises by one per started chunk and stops at the last index of objects_order, which
    // brings in new props gradually.
    if (LEVEL < static_cast<int>(objects_order.size()) - 1) LEVEL += 1;
}

void BlockChunk::Update() {
    // Real time, so that building goes on while the game is paused.
    float now = platform::Time::realtimeSinceStartup();
    if (fastCreation || now - supertimer >= 0.1f) {
        supertimer = now;
        DrawCanvas(superx);
        // Goes on counting after the last column; DrawCanvas ignores columns outside the grid.
        superx += 1;
    }
    if (view::CameraX() > transform().position().x + SIZE.x + view::HorzExtent()) {
        // The pieces must be handed over while they are still children of the chunk, so this comes
        // before the destroy.
        PoolChildren();
        platform::Destroy(gameObject());
    }
}

void BlockChunk::InitBrush() {
    w = static_cast<int>(SIZE.x / brick_size);
    h = static_cast<int>(SIZE.y / brick_size);
    brush_size_min = BRUSHSIZE_MIN;
    brush_size_max = BRUSHSIZE_MAX;
    // Every second chunk lowers the minimum by one, down to 4, and opens the maximum to h - 2.
    // With h = 10 the first chunk uses 7 to 7, the second keeps that, the third has 6 to 8 and the
    // fifth 5 to 8.
    if (COUNT % 2 == 0) {
        brush_size_min = BRUSHSIZE_MIN > 4 ? BRUSHSIZE_MIN - 1 : 4;
        brush_size_max = h - 2;
    }
    if (T_FIRST_TIME == 1) brush_size_min = brush_size_max = h - 3;
    BRUSHSIZE_MIN = brush_size_min;
    BRUSHSIZE_MAX = brush_size_max;
    brush_size = Range(brush_size_min, brush_size_max + 1);
    brush_idx_x = -1;
    if (T_ORIGIN == -1) {
        brush_idx_y = Range(1, h - brush_size);
    } else {
        // A wider brush may not fit at the old row, so the row is lowered. With h = 10, size 6 and
        // row 4, the sum 10 reaches 9 and the row becomes 3, covering rows 3 to 8.
        if (brush_size + T_ORIGIN >= h - 1) T_ORIGIN = h - brush_size - 1;
        brush_idx_y = T_ORIGIN;
    }
    canvas.assign(static_cast<size_t>(w * h), Hard);
}

bool BlockChunk::PaintBrush() {
    int dx = Range(0, 2);
    if (brush_idx_x == -1) {
        brush_idx_x = 0;
        dx = 0;
    }
    // The walk ends when a step would push the square past the right edge. The row reached is left
    // in T_ORIGIN, so the next chunk's passage starts where this one ends.
    if (brush_idx_x + dx + brush_size - 1 >= w) {
        T_ORIGIN = brush_idx_y;
        return false;
    }
    brush_idx_x += dx;
    // Rows 0 and h-1 are never carved: every chunk keeps a floor and a ceiling. A row outside
    // that band can only come from a brush too big for the grid; clamp rather than spin.
    int lo = 1, hi = h - 1 - brush_size;
    if (brush_idx_y < lo - 1 || brush_idx_y > hi + 1 || hi < lo) {
        brush_idx_y = hi < lo ? lo : std::max(lo, std::min(hi, brush_idx_y));
    } else {
        // Draws a drift of -1, 0 or 1 until the square lies between rows 1 and h - 2. The loop can
        // end because the branch above has taken every row from which no drift would fit. Steps of
        // at most one cell make successive squares overlap: with size 4, by at least 3 x 3 cells.
        int y = 0;
        do {
            y = brush_idx_y + Range(-1, 2);
        } while (!(y >= 1 && y + brush_size - 1 < h - 1));
        brush_idx_y = y;
    }
    for (int x = brush_idx_x; x < brush_idx_x + brush_size; ++x)
        for (int y = brush_idx_y; y < brush_idx_y + brush_size; ++y)
            if (x < w && y < h) SetCell(x, y, Empty);
    // The first chunk of a run opens with an empty stretch: the left half between floor and ceiling.
    if (T_FIRST_TIME == 1 && w >= 2)
        for (int x = 0; x < w / 2; ++x)
            for (int y = 1; y <= h - 2; ++y) SetCell(x, y, Reserve);
    return true;
}

void BlockChunk::CreateObjects() {
    for (int px = 0; px < w; ++px) {
        for (int py = 0; py < h; ++py) {
            // Spikes are tried on half of the cells, and one in thirty is the rare kind. Only
            // Empty cells qualify, so the Reserve cells at the opening of a run stay bare. A cell
            // that took a ceiling spike is no longer Empty and cannot take a floor spike too.
            if (Range(1, 3) == 1 && brush_size > 2) {
                if (Cell(px, py) == Empty && Cell(px, py + 1) == Hard)
                    SetCell(px, py, Range(1, 31) == 1 ? spikes_down[1] : spikes_down[0]);
                if (Cell(px, py) == Empty && Cell(px, py - 1) == Hard)
                    SetCell(px, py, Range(1, 31) == 1 ? spikes_up[1] : spikes_up[0]);
            }
            // Drawn for every cell, placed or not: the draws keep their order.
            int k = Range(0, LEVEL);
            const Props* p = nullptr;
            if (k >= 0 && k < static_cast<int>(objects_order.size())) {
                int id = objects_order[static_cast<size_t>(k)];
                if (id >= 0 && id < static_cast<int>(objects.size()) && objects[static_cast<size_t>(id)])
                    p = objects[static_cast<size_t>(id)]->GetComponent<Props>();
            }
            // The one-in-ten draw stands first so that it is made even when there is no prop. On
            // success SearchSpace has marked the whole footprint Reserve, and the lower-left cell
            // is then overwritten with the prop's id, so the prop is built once.
            if (Range(1, 11) == 1 && p &&
                SearchSpace(px, py, static_cast<int>(p->size.x), static_cast<int>(p->size.y)))
                SetCell(px, py, p->id);
        }
    }
}

// Checks the whole rectangle before marking any cell, so a failed search leaves the plan
// unchanged. A 2 x 3 prop at (5, 4) needs columns 5 and 6 and rows 4 to 6.
bool BlockChunk::SearchSpace(int px, int py, int pw, int ph) {
    for (int x = px; x < px + pw; ++x)
        for (int y = py; y < py + ph; ++y)
            if (Cell(x, y) != Empty) return false;
    for (int x = px; x < px + pw; ++x)
        for (int y = py; y < py + ph; ++y) SetCell(x, y, Reserve);
    return true;
}

void BlockChunk::DrawCanvas(int x) {
    if (x >= w || x < 0) return;
    ObjectPool* pool = ObjectPool::instance();
    for (int i = 0; i < h; ++i) {
        int id = Cell(x, i);
        if (id == Empty || id == Reserve) continue;
        if (id < 0 || id >= static_cast<int>(objects.size())) continue;
        GameObject* t = objects[static_cast<size_t>(id)].get();
        if (!t) continue;
        // The pool is asked by the template's name; a new instance is made only when it gives
        // nothing.
        GameObject* obj = pool ? pool->GetObjectForType(t->name()) : nullptr;
        if (!obj) obj = &platform::Instantiate(*t);
        const Props* p = t->GetComponent<Props>();
        platform::Vec2 size = p ? p->size : platform::Vec2{1, 1};
        platform::Vec2 offset = p ? p->offset : platform::Vec2{0, 0};
        bool bound = p ? p->boundToChunk : true;
        float px = offset.x + brick_size * (size.x * 0.5f + static_cast<float>(x));
        if (id == Hard) {
            // One stretched block stands for the whole horizontal run; later columns skip it.
            int c = 1;
            while (x + c < w && Cell(x + c, i) == Hard) {
                SetCell(x + c, i, Reserve);
                c += 1;
            }
            obj->transform().SetLocalScale({static_cast<float>(c), 1, 1});
            // Moves the centre to the middle of the run: three cells of 64 from column 0 give 32 +
            // 64 = 96, half of 192.
            px += brick_size * static_cast<float>(c - 1) * 0.5f;
            if (Brick* b = obj->GetComponent<Brick>()) b->UpdateMaterial();
        }
        // The chunk's origin is at mid-height: with 64-unit cells and a height of 640, a one-cell
        // piece in row 0 sits at 32 - 320 = -288.
        float py = offset.y + brick_size * (size.y * 0.5f + static_cast<float>(i)) - SIZE.y * 0.5f;
        if (bound) {
            obj->transform().SetParent(&transform(), true);
            obj->transform().SetLocalPosition({px, py, 0});
        } else {
            // A piece that is not bound is placed in world units outside the chunk, so
            // PoolChildren does not meet it.
            platform::Vec3 c = transform().position();
            obj->transform().SetParent(layerTicle ? &layerTicle->transform() : nullptr, true);
            obj->transform().SetPosition({c.x + px, c.y + py, c.z});
        }
    }
}

void BlockChunk::PoolChildren() {
    ObjectPool* pool = ObjectPool::instance();
    int i = 0;
    while (i < transform().childCount()) {
        GameObject& child = transform().GetChild(i)->gameObject();
        // A child the pool took has left the list; the next one moved into its index.
        if (pool && pool->PoolObject(child)) continue;
        ++i;
    }
}

void BlockChunk::TraceStart(int countAtStart, int startRow) const {
    platform::Trace& tr = platform::Trace::Current();
    if (!tr.enabled()) return;
    nlohmann::json rows = nlohmann::json::array();
    // The canvas is stored by column but written out by row, the bottom row first.
    for (int y = 0; y < h; ++y) {
        nlohmann::json row = nlohmann::json::array();
        for (int x = 0; x < w; ++x) row.push_back(Cell(x, y));
        rows.push_back(std::move(row));
    }
    float x = transform().position().x;
    // Chunk k has its left edge at SIZE.x * k - 480 (half the design width of the view).
    int index = static_cast<int>(std::lround((x + 480.0f) / SIZE.x));
    tr.Emit("chunk_started",
            {{"index", index}, {"x", x}, {"COUNT", countAtStart}, {"brush_size", brush_size},
             {"start_row", startRow}, {"end_row", T_ORIGIN}, {"canvas", rows}});
}

}  // namespace game
