#pragma once
// Makes the endless level appear: while a run is live, creates the next block chunk and the next
// background chunk shortly before the camera reaches them; keeps "FollowBlock" on the camera;
// counts the score.

#include "platform/core/Host.h"

namespace platform {
class Text;
}

namespace game {

class GameWorld : public platform::ComponentT<GameWorld> {
public:
    // --- Settings (scene) ---
    platform::Ref<platform::GameObject> blockChunk;       // template carrying a BlockChunk
    platform::Ref<platform::GameObject> backgroundChunk;  // template carrying a BackgroundChunk

    // --- Looked up at creation ---
    platform::Ref<platform::GameObject> layerBlocks;
    platform::Ref<platform::GameObject> layerBackground;
    platform::Ref<platform::Text> txtHudScore;
    platform::Ref<platform::GameObject> followBlock;

    int iChunk = 0;  // block chunks created in this load
    int iBack = 0;   // background chunks created in this load

    static inline platform::Ref<GameWorld> _instance;
    static GameWorld* instance();

    void Awake() override;
    void Update() override;

    void AddScore();
};

}  // namespace game
