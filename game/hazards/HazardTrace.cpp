/*
 * Builds the trace events for hazards and power-ups, each with its place and chunk index, and
 * returns early while tracing is off.
 */
#include "game/hazards/HazardTrace.h"

#include <cmath>

#include "game/hero/Powerup.h"
#include "game/level/BlockChunk.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"

namespace game::hazard_trace {

int ChunkIndex(float x) {
    // Floor matters left of the first chunk: x = -500 gives -20 / 1920, which a cast alone would
    // turn into 0 instead of -1.
    return static_cast<int>(std::floor((x + 480.0f) / BlockChunk::SIZE.x));
}

void Spawn(const char* kind, platform::Vec3 at, nlohmann::json extra) {
    platform::Trace& tr = platform::Trace::Current();
    if (!tr.enabled()) return;
    nlohmann::json f{{"kind", kind}, {"chunk", ChunkIndex(at.x)}, {"x", at.x}, {"y", at.y}};
    // Merged last, so a key in extra replaces a fixed field of the same name.
    f.update(extra);
    tr.Emit("hazard_spawn", std::move(f));
}

void PowerupGiven(const platform::GameObject& powerup) {
    platform::Trace& tr = platform::Trace::Current();
    if (!tr.enabled()) return;
    const Powerup* p = powerup.GetComponent<Powerup>();
    platform::Vec3 at = powerup.transform().position();
    // An object without a Powerup component is still traced, with "?" as its kind.
    tr.Emit("powerup_given", {{"kind", p ? Powerup::TypeName(p->type) : "?"},
                              {"chunk", ChunkIndex(at.x)},
                              {"COUNT", BlockChunk::COUNT},
                              {"x", at.x},
                              {"y", at.y}});
}

}  // namespace game::hazard_trace
