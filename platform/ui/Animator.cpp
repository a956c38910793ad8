/*
 * Moves a UI panel between named states, at once through Jump or over time through SetTrigger.
 * Both end the tween bound to this component, record the new state's name and write position and
 * alpha through Apply. A timed move activates the object before its tween starts and deactivates
 * it only on completion.
 */
#include "platform/ui/Animator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiRect.h"

namespace platform {

void Animator::Start() {
    if (!state_.empty()) return;  // a trigger came before the first frame: it wins
    if (!entryState.empty()) {
        Jump(entryState);
    } else if (!states.empty()) {
        Jump(states.front().name);
    }
}

const Animator::State* Animator::Find(std::string_view name) const {
    for (const State& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::Jump(std::string_view name) {
    const State* s = Find(name);
    if (!s) {
        Log::Warning("animator on \"" + gameObject().name() + "\" has no state \"" + std::string(name) +
                     "\"");
        return;
    }
    Tweens::Kill(*this);
    state_ = s->name;
    Apply(*s, 1, s->anchoredPosition, s->alpha);
    gameObject().SetActive(s->visible);
}

void Animator::Apply(const State& s, float t, Vec2 fromPos, float fromAlpha) {
    if (UiRect* r = gameObject().GetComponent<UiRect>())
        r->anchoredPosition = {mathf::Lerp(fromPos.x, s.anchoredPosition.x, t),
                               mathf::Lerp(fromPos.y, s.anchoredPosition.y, t)};
    if (CanvasGroup* g = gameObject().GetComponent<CanvasGroup>())
        g->alpha = mathf::Lerp(fromAlpha, s.alpha, t);
}

bool Animator::SetTrigger(std::string_view trigger) {
    const Transition* tr = nullptr;
    // The scan runs on past a match, so the last transition with this trigger wins, while Find
    // returns the first state of a name.
    for (const Transition& t : transitions)
        if (t.trigger == trigger) tr = &t;
    const State* to = tr ? Find(tr->to) : nullptr;
    if (!to) return false;
    Tweens::Kill(*this);
    state_ = to->name;
    const UiRect* r = gameObject().GetComponent<UiRect>();
    const CanvasGroup* g = gameObject().GetComponent<CanvasGroup>();
    // Read from the components so that an interrupted move continues from where the panel stands:
    // stopped at y -360, it starts there.
    Vec2 fromPos = r ? r->anchoredPosition : to->anchoredPosition;
    float fromAlpha = g ? g->alpha : to->alpha;
    if (to->visible) gameObject().SetActive(true);
    // The callbacks look the state up by name on each call, since a pointer into states could
    // dangle once the vector changes.
    std::string target = to->name;
    Tween::Float(
        *this, [] { return 0.0f; },
        [this, target, fromPos, fromAlpha](float t) {
            if (const State* s = Find(target)) Apply(*s, t, fromPos, fromAlpha);
        },
        1.0f, tr->duration)
        .SetEase(tr->ease)
        .OnComplete([this, target] {
            if (const State* s = Find(target); s && !s->visible) gameObject().SetActive(false);
        });
    return true;
}

}  // namespace platform
