#include "game/hero/ShockRing.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void ShockRing::Start() {
    transform().SetLocalScale({fromScale, fromScale, 1});
}

// By hand rather than by tween: the ring is placed during a death, whose tweens are killed.
void ShockRing::Update() {
    age += platform::Time::deltaTime();
    float t = std::min(1.0f, age / duration);
    float ease = 1 - (1 - t) * (1 - t) * (1 - t);
    float k = fromScale + (toScale - fromScale) * ease;
    transform().SetLocalScale({k, k, 1});
    if (auto* sr = gameObject().GetComponent<platform::SpriteRenderer>()) sr->color.a = 1 - t;
    if (t >= 1) platform::Destroy(gameObject());
}

}  // namespace game
