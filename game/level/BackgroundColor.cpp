/*
 * Draws a colour when the object wakes, then counts game time and fades to another draw each time
 * a random interval has passed. Both the first colour and every step of a fade go through
 * SetColor, which keeps the followers equal to the main sprite.
 */
#include "game/level/BackgroundColor.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace game {

using platform::Random::Range;

platform::Color BackgroundColor::Pick() const {
    if (colors.empty()) return platform::Color::white();
    return colors[static_cast<size_t>(Range(0, static_cast<int>(colors.size())))];
}

void BackgroundColor::SetColor(platform::Color c) {
    if (sr) sr->color = c;
    for (auto& f : followers)
        if (f) f->color = c;
}

void BackgroundColor::Awake() {
    sr.Reset(gameObject().GetComponent<platform::SpriteRenderer>());
    followers.clear();
    // The search can also return this object's own renderer, which sr already covers.
    for (platform::SpriteRenderer* s : gameObject().GetComponentsInChildren<platform::SpriteRenderer>(true))
        if (s != sr.get()) followers.emplace_back(s);
    fireRate = Range(minRate, maxRate);
    lastFire = 0;
    SetColor(Pick());
}

void BackgroundColor::Update() {
    if (inGame) return;
    myTime += platform::Time::deltaTime();
    if (myTime - lastFire >= fireRate) {
        platform::Color c = Pick();
        if (sr) {
            platform::SpriteRenderer* s = sr.get();
            platform::Tween::Color(*s, [s] { return s->color; }, [this](platform::Color v) { SetColor(v); }, c, 1.0f);
        }
        // The interval runs from the start of the one-second fade, not from its end.
        lastFire = myTime;
        fireRate = Range(minRate, maxRate);
    }
}

}  // namespace game
