#pragma once
// The hazards' scene data: spikles on their four kinds of path, the troll ball, the cross and
// the black hole, as pieces of the block chunk; and the "hazards" section of --dump-state.

#include <nlohmann/json.hpp>

namespace platform {
class Host;
class Scene;
}  // namespace platform

namespace game {
class BlockChunk;
}

namespace scene {

// Piece ids of the hazards in the chunk's `objects`.
struct HazardIds {
    int spikleStatic = 0, spikleUpDown = 0, spikleLeftRight = 0, spikleCircle = 0;
    int trollBall = 0, cross = 0, blackHole = 0;
};

// Makes the hazard templates and appends them to the chunk's `objects`, each Props.id its index.
HazardIds AddHazardPieces(platform::Scene& s, game::BlockChunk& chunk);

// Hazards alive in the loaded scene, by class name.
nlohmann::json HazardCounts();
// Section "hazards" of --dump-state.
void InstallHazardState(platform::Host& host);

}  // namespace scene
