#include "game/hazards/HazardTrace.h"

#include <cmath>

#include "game/flow/GameManager.h"
#include "game/flow/TimeManager.h"
#include "game/level/BlockChunk.h"
#include "platform/core/Trace.h"

namespace game::hazards {

bool Frozen() {
    TimeManager* t = TimeManager::instance();
    return t && t->enemyTimeScale() == 0;
}

bool Active() {
    GameManager* gm = GameManager::instance();
    return gm && gm->running() && !Frozen();
}

int ChunkIndexAt(float x) {
    return static_cast<int>(std::floor((x + 480.0f) / BlockChunk::SIZE.x));
}

void TraceSpawn(std::string_view kind, platform::Vec3 at) {
    platform::Trace& tr = platform::Trace::Current();
    if (!tr.enabled()) return;
    tr.Emit("hazard_spawn", {{"kind", kind}, {"chunk", ChunkIndexAt(at.x)}, {"x", at.x}, {"y", at.y}});
}

}  // namespace game::hazards
