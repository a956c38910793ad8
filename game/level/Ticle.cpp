/*
 * Gives each particle a random skin, drift, size and beat when it wakes. Update then turns
 * matching beats into velocity and, at the end of the frame's work, turns the collected or
 * left-behind flag into destruction.
 */
#include "game/level/Ticle.h"

#include "game/level/View.h"
#include "game/music/BeatDetection.h"
#include "game/music/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

using platform::Random::Range;

void Ticle::Awake() {
    body_.Reset(gameObject().GetComponent<platform::Rigidbody2D>());
    sr_.Reset(gameObject().GetComponentInChildren<platform::SpriteRenderer>(true));
    if (!skins.empty()) {
        int i = Range(0, static_cast<int>(skins.size()));
        if (sr_) sr_->sprite = skins[static_cast<size_t>(i)];
    }
    float fx = Range(-1.0f, 1.0f) * 14;
    float fy = Range(-1.0f, 1.0f) * 14;
    if (body_) body_->AddForce({fx, fy});
    // About half of the particles answer kicks and the rest snares, so one beat moves only part of
    // them.
    the_kick = platform::Random::value() >= 0.5f;
    float s = Range(0.8f, 1.2f);
    transform().SetLocalScale({s, s, s});
}

void Ticle::Update() {
    if ((BeatDetection::THEKICK == 2 && the_kick) || (BeatDetection::THESNARE == 2 && !the_kick)) {
        // Each axis gets a speed of 50 to 100, with its sign from last_push_dir.
        float px = Range(1.0f, 2.0f) * last_push_dir.x * 50;
        float py = Range(1.0f, 2.0f) * last_push_dir.y * 50;
        push = {px, py};
        // The signs change after the push is computed, so they serve the next beat. From (1, 1)
        // the next is (-1, 1), (1, -1) or (-1, -1), about equally often, never the same again.
        float v = platform::Random::value();
        if (v >= 0.66f) {
            last_push_dir.x = -last_push_dir.x;
        } else if (v >= 0.33f) {
            last_push_dir.y = -last_push_dir.y;
        } else {
            last_push_dir = -last_push_dir;
        }
        if (body_) body_->SetVelocity(push);
    }
    if (view::LeftBehind(transform().position().x, SIZE.x * 0.5f)) isDead = true;
    // Collection wins over being left behind in the same frame: the sound still plays.
    if (_isCollect) {
        if (SoundManager* s = SoundManager::instance()) s->PlaySingle(sound_collect);
        platform::Destroy(gameObject());
    } else if (isDead) {
        platform::Destroy(gameObject());
    }
}

}  // namespace game
