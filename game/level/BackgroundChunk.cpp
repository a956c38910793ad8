#include "game/level/BackgroundChunk.h"

#include "game/level/View.h"
#include "platform/core/Host.h"

namespace game {

void BackgroundChunk::Update() {
    // Its position is its centre.
    if (view::LeftBehind(transform().position().x, SIZE.x * 0.5f + kTicleInterval)) platform::Destroy(gameObject());
}

}  // namespace game
