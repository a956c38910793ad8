#pragma once
// A vertical scrolling list: the pointer drags its content up and down, a released drag keeps
// gliding and slows down (inertia), and content pulled past either end springs back
// (elasticity). The content is a child UiRect anchored to the view's top edge; its anchored y is
// the scroll offset, 0 at the top and growing as the content moves up.
//
// It moves the content only while dragging, gliding or springing back; at rest it leaves the
// content alone, so other code (a snap tween) may move it. StopMovement ends a glide.

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class UiRect;

class ScrollView : public ComponentT<ScrollView> {
public:
    // --- Settings ---
    Ref<UiRect> content;
    bool inertia = true;
    // Fraction of the glide's speed left after one second: 0.135 stops a fast flick within about
    // two seconds, the feel of a phone's lists.
    float decelerationRate = 0.135f;
    // Seconds the spring takes to bring overscrolled content back (smaller is stiffer).
    float elasticity = 0.1f;
    // Reference pixels the pointer must travel before a press becomes a drag, so that a tap
    // does not nudge the list.
    float dragThreshold = 8;
    std::function<void()> onBeginDrag, onEndDrag;

    // --- Hooks ---
    // Follows the pointer: starts, continues and ends drags.
    void Update() override;
    // Glides and springs back (after every Update and tween of the frame).
    void LateUpdate() override;
    void OnDisable() override;
    void Remap(ReferenceMap& map) override;

    // --- Operations ---
    float offset() const;
    void SetOffset(float y);
    // Vertical speed of the content in reference pixels per second (positive: moving up).
    float velocity() const { return velocity_; }
    void SetVelocity(float v) { velocity_ = v; }
    void StopMovement() { velocity_ = 0; }
    bool dragging() const { return dragging_; }
    // The height of the view in reference pixels, and the largest in-bounds offset.
    float viewHeight() const;
    float maxOffset() const;

private:
    void EndDrag();
    float velocity_ = 0;
    bool tracking_ = false;  // the pointer went down on the view and is still held
    bool dragging_ = false;
    float pressY_ = 0;  // screen pixels where the press started
    float offsetAtPress_ = 0;
    float dragOffset_ = 0;  // offset the pointer asks for, before the rubber band
};

}  // namespace platform
