#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

struct OutputSize {
    int width = 1280, height = 720;
};

OutputSize Output() {
    OutputSize o;
    if (const Renderer* r = Host::Current().GetService<Renderer>()) {
        o.width = r->width();
        o.height = r->height();
    }
    return o;
}

// How far content follows a pull past its end: less and less the further it goes, never more
// than the view's height.
float RubberBand(float overshoot, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = overshoot < 0 ? -1.0f : 1.0f;
    return (1 - 1 / (std::fabs(overshoot) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards `target` that arrives in about `smoothTime` seconds;
// `velocity` is carried from frame to frame.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // Never past the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

void ScrollView::Remap(ReferenceMap& map) {
    map(content);
}

float ScrollView::offset() const {
    return content ? content->anchoredPosition.y : 0;
}

void ScrollView::SetOffset(float y) {
    if (content) content->anchoredPosition.y = y;
}

float ScrollView::viewHeight() const {
    const UiRect* view = gameObject().GetComponent<UiRect>();
    // At the reference size one output pixel is one reference pixel.
    return view ? view->Resolve(static_cast<int>(UiRect::kReferenceSize.x),
                                static_cast<int>(UiRect::kReferenceSize.y))
                      .h
                : 0;
}

float ScrollView::maxOffset() const {
    if (!content) return 0;
    float contentHeight =
        content
            ->Resolve(static_cast<int>(UiRect::kReferenceSize.x), static_cast<int>(UiRect::kReferenceSize.y))
            .h;
    return std::max(0.0f, contentHeight - viewHeight());
}

void ScrollView::Update() {
    if (!content) return;
    const PointerState& p = Input::state();
    OutputSize out = Output();
    float scale = CanvasScale(out.width, out.height);
    if (p.pressed && !tracking_) {
        const UiRect* view = gameObject().GetComponent<UiRect>();
        if (view && view->Resolve(out.width, out.height).Contains(p.position)) {
            tracking_ = true;
            pressY_ = p.position.y;
            offsetAtPress_ = offset();
        }
    }
    if (!tracking_) return;
    if (!p.held) {
        tracking_ = false;
        if (dragging_) EndDrag();
        return;
    }
    // Screen y runs down, the offset grows as the content moves up.
    float pulled = (pressY_ - p.position.y) / scale;
    if (!dragging_) {
        if (std::fabs(pulled) < dragThreshold) return;
        dragging_ = true;
        velocity_ = 0;
        // The drag starts where the pointer is now, so the list does not jump by the threshold.
        pressY_ = p.position.y;
        offsetAtPress_ = offset();
        pulled = 0;
        if (onBeginDrag) onBeginDrag();
    }
    float wanted = offsetAtPress_ + pulled;
    float lo = 0, hi = maxOffset(), view = viewHeight();
    if (wanted < lo) wanted = lo + RubberBand(wanted - lo, view);
    if (wanted > hi) wanted = hi + RubberBand(wanted - hi, view);
    float before = offset();
    SetOffset(wanted);
    float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        // Smoothed, so that one uneven frame does not decide the speed of the fling.
        float v = (wanted - before) / dt;
        velocity_ += (v - velocity_) * std::min(1.0f, dt * 10);
    }
}

void ScrollView::LateUpdate() {
    if (!content || dragging_) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    float y = offset(), lo = 0, hi = maxOffset();
    if (y < lo || y > hi) {
        float target = y < lo ? lo : hi;
        // The spring's speed is the list's speed: a list that is springing back is moving.
        SetOffset(SmoothDamp(y, target, velocity_, elasticity, dt));
        if (std::fabs(velocity_) < 1 && std::fabs(offset() - target) < 0.5f) {
            SetOffset(target);
            velocity_ = 0;
        }
        return;
    }
    if (velocity_ == 0) return;
    if (!inertia) {
        velocity_ = 0;
        return;
    }
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity_) < 1) velocity_ = 0;
    SetOffset(y + velocity_ * dt);
}

void ScrollView::OnDisable() {
    tracking_ = false;
    if (dragging_) EndDrag();
    velocity_ = 0;
}

void ScrollView::EndDrag() {
    dragging_ = false;
    if (onEndDrag) onEndDrag();
}

}  // namespace platform
