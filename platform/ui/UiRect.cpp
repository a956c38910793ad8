/*
 * Turns anchored layout into output pixels, in two separate passes. Resolve places the upright
 * rectangle, working down from the outermost UiRect parent, and caches nothing, so a changed
 * parent counts from the next call. ApplyTransforms then moves points already laid out, walking
 * from the object outwards. The reserved area is shared by all rectangles and affects only those
 * with keepClear.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace platform {

float CanvasScale(int width, int height) {
    // The tighter side wins: 1280 x 720 gives min(1.33, 1) = 1, and 600 x 800 gives min(0.625,
    // 1.11) = 0.625.
    return std::min(static_cast<float>(width) / UiRect::kFitWidth,
                    static_cast<float>(height) / UiRect::kReferenceSize.y);
}

ScreenRect UiRect::Resolve(int width, int height) const {
    float s = CanvasScale(width, height);
    ScreenRect parent{0, 0, static_cast<float>(width), static_cast<float>(height)};
    if (const Transform* p = transform().parent())
        if (const UiRect* pr = p->gameObject().GetComponent<UiRect>()) parent = pr->Resolve(width, height);
    // Anchors are measured from the parent's bottom left, y up; the screen's y runs down.
    float ax0 = parent.x + parent.w * anchorMin.x, ax1 = parent.x + parent.w * anchorMax.x;
    // ay0 is the lower edge and so the larger y, which is why the height below is ay0 - ay1.
    float ay0 = parent.y + parent.h * (1 - anchorMin.y), ay1 = parent.y + parent.h * (1 - anchorMax.y);
    // Equal anchors span nothing, so sizeDelta is the whole size; with spread anchors it is added
    // to the span, and a negative value insets.
    float w = (ax1 - ax0) + sizeDelta.x * s;
    float h = (ay0 - ay1) + sizeDelta.y * s;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * s;
    float py = ay0 + (ay1 - ay0) * pivot.y - anchoredPosition.y * s;
    ScreenRect out{px - w * pivot.x, py - h * (1 - pivot.y), w, h};
    if (keepClear && reserved_.y > 0) {
        ScreenRect area = ReservedRect(width, height);
        bool beside = out.x >= area.x + area.w || out.x + out.w <= area.x;
        // Only the position changes, not the height: with the area's top at 670, a 60 pixel high
        // rectangle ending at 700 moves to y 610.
        if (!beside && out.y + out.h > area.y) out.y = area.y - out.h;
    }
    return out;
}

ScreenRect UiRect::ReservedRect(int width, int height) {
    float s = CanvasScale(width, height);
    float w = reserved_.x * s, h = reserved_.y * s;
    return {(static_cast<float>(width) - w) / 2, static_cast<float>(height) - h, w, h};
}

bool UiRect::OffScreen(const Vec2 (&q)[4], int width, int height) {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const Vec2& p : q) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return x1 < 0 || y1 < 0 || x0 > static_cast<float>(width) || y0 > static_cast<float>(height);
}

void UiRect::ApplyTransforms(int width, int height, Vec2* points, int count) const {
    // Each pass feeds its result to the next ancestor, and the walk ends at the first object
    // without a UiRect, as in Resolve.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const UiRect* r = t->gameObject().GetComponent<UiRect>();
        if (!r) break;
        Vec3 s = t->localScale();
        float degrees = t->localRotation();
        if (s.x == 1 && s.y == 1 && degrees == 0) continue;
        ScreenRect at = r->Resolve(width, height);
        Vec2 pivotAt{at.x + at.w * r->pivot.x, at.y + at.h * (1 - r->pivot.y)};
        // Counter-clockwise on screen for a positive angle, as in the world (screen y runs down).
        float rad = degrees * 3.14159265f / 180.0f, c = std::cos(rad), sn = std::sin(rad);
        for (int i = 0; i < count; ++i) {
            float dx = (points[i].x - pivotAt.x) * s.x, dy = (points[i].y - pivotAt.y) * s.y;
            // At 90 degrees and scale 1, a point 10 to the right of the pivot lands 10 above it.
            points[i] = {pivotAt.x + dx * c + dy * sn, pivotAt.y - dx * sn + dy * c};
        }
    }
}

}  // namespace platform
