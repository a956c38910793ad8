#pragma once
// One 1920 x 640 stretch of the endless level. At its start it plans a 30 x 10 grid of cells
// (a winding passage carved through solid blocks with a square brush, spikes along the passage,
// free rectangles for props), then builds itself column by column from pooled pieces, and gives
// the pieces back to the pool once the view has left it behind.

#include <array>
#include <vector>

#include "game/level/LevelSizes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace game {

class BlockChunk : public platform::ComponentT<BlockChunk> {
public:
    // Cell codes; any other value is the id of a piece, an index into `objects`.
    enum TypeItem : int {
        Hard = 0,     // solid block; also the id of the block piece, objects[0]
        Empty = 1,    // free passage
        Reserve = 2,  // free and taken: nothing may be placed there
    };

    // Difficulty values shared by all chunks; they outlive chunks and scene reloads.
    static inline platform::Vec2 SIZE = kBlockChunkSize;
    static inline int T_ORIGIN = -1;     // row at which the previous passage ended; -1 none
    static inline int T_FIRST_TIME = 1;  // 1: the next chunk to start is the first of a run
    static inline int COUNT = 0;         // chunks started since the last reset
    static inline int LEVEL = 0;         // how many entries of objects_order props come from
    static inline int BRUSHSIZE_MIN = 1;
    static inline int BRUSHSIZE_MAX = 1;
    // Back to the values at program start (test fixtures).
    static void ResetClassValues();

    // --- Settings (scene) ---
    std::vector<platform::Ref<platform::GameObject>> objects;  // pieces by id; [0] the block
    std::vector<int> objects_order;  // prop ids in the order they become available
    std::array<int, 2> spikes_up{};    // floor spike: [0] usual, [1] rare
    std::array<int, 2> spikes_down{};  // ceiling spike: [0] usual, [1] rare
    float brick_size = 64;

    // --- State ---
    std::vector<int> canvas;  // w x h cells, column-major: cell (x, y) at x * h + y; row 0 bottom
    int brush_idx_x = -1;     // lower-left cell of the brush square; -1 not yet set down
    int brush_idx_y = 0;
    int brush_size = 0;  // side of the brush square: this chunk's passage size
    int brush_size_min = 1;
    int brush_size_max = 1;
    int w = 0;
    int h = 0;
    int superx = 0;         // next column to build
    float supertimer = 0;   // real time at which the last column was built
    platform::Ref<platform::GameObject> layerTicle;
    bool fastCreation = false;  // one column per frame instead of one per 0.1 s

    // --- Hooks ---
    void Start() override;
    void Update() override;

    // --- Operations (planning and building) ---
    void InitBrush();
    bool PaintBrush();
    void CreateObjects();
    bool SearchSpace(int px, int py, int pw, int ph);
    void DrawCanvas(int x);
    void PoolChildren();

    // Cell (x, y); outside the grid reads -1, which matches no code.
    int Cell(int x, int y) const;
    void SetCell(int x, int y, int v) { canvas[static_cast<size_t>(x * h + y)] = v; }

private:
    void TraceStart(int countAtStart, int startRow) const;
};

}  // namespace game
