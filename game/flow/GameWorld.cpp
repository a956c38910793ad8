#include "game/flow/GameWorld.h"

#include <string>

#include "game/flow/CameraFit.h"
#include "game/flow/CameraFollow.h"
#include "game/flow/FindOnce.h"
#include "game/flow/GameManager.h"
#include "game/level/LevelSizes.h"
#include "platform/core/Trace.h"
#include "platform/ui/Text.h"

namespace game {

GameWorld* GameWorld::instance() { return FindOnce(_instance); }

void GameWorld::Awake() {
    layerBlocks.Reset(platform::FindObject("layer_blocks"));
    layerBackground.Reset(platform::FindObject("layer_background"));
    if (platform::GameObject* t = platform::FindObject("txtHudScore")) txtHudScore.Reset(t->GetComponent<platform::Text>());
    followBlock.Reset(platform::FindObject("FollowBlock"));
}

void GameWorld::Update() {
    platform::Transform* cam = CameraFollow::MainCameraTransform();
    if (!cam) return;
    if (followBlock) followBlock->transform().SetPosition(cam->position());

    GameManager* gm = GameManager::instance();
    if (!gm || !gm->running()) return;
    CameraFollow* follow = CameraFollow::instance();
    float camHorzExtent = follow ? follow->camHorzExtent() : 0.0f;
    const platform::Vec2 visible = CameraFit::VISIBLE_SIZE;

    // A copy of `tpl` at `at`, under `layer` with its world position kept, traced by kind.
    auto create = [](const platform::Ref<platform::GameObject>& tpl, const platform::Ref<platform::GameObject>& layer,
                     const char* kind, int index, platform::Vec3 at) {
        if (tpl) {
            platform::GameObject& c = platform::Instantiate(*tpl, at, 0);
            if (layer) c.transform().SetParent(&layer->transform(), true);
        }
        platform::Trace::Current().Emit("chunk_created", {{"kind", kind}, {"index", index}, {"x", at.x}});
    };
    float x = cam->position().x;
    if (x > visible.x - (camHorzExtent - visible.x * 0.5f) + kBlockChunkSize.x * static_cast<float>(iChunk) - kTicleInterval) {
        iChunk += 1;
        create(blockChunk, layerBlocks, "block", iChunk,
               {kBlockChunkSize.x * static_cast<float>(iChunk) - visible.x * 0.5f, 20, 0});
    }
    x = cam->position().x;
    // The second test is the block chunk's rule for the next background chunk: its left edge
    // (at 1920 * iBack + 960) is near the view's right edge. The first alone, which measures
    // from the view's left edge, lets a view wider than 2.25:1 reach the end of the last
    // chunk; up to that width it is the earlier of the two, so it alone decides there.
    const float backStep = kBackgroundChunkSize.x * static_cast<float>(iBack);
    if (x > camHorzExtent - visible.x * 0.5f + backStep - kTicleInterval ||
        x + camHorzExtent > backStep + kBackgroundChunkSize.x * 0.5f - kTicleInterval) {
        iBack += 1;
        create(backgroundChunk, layerBackground, "background", iBack, {kBackgroundChunkSize.x * static_cast<float>(iBack), 0, 0});
    }
}

void GameWorld::AddScore() {
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    gm->score += 1;
    if (txtHudScore) txtHudScore->text = std::to_string(gm->score);
    platform::Trace::Current().Emit("score", {{"score", gm->score}});
}

}  // namespace game
