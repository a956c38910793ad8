#include "platform/ui/UiRect.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace platform {

float CanvasScale(int width, int height) {
    return std::min(static_cast<float>(width) / UiRect::kFitWidth,
                    static_cast<float>(height) / UiRect::kReferenceSize.y);
}

ScreenRect UiRect::Resolve(int width, int height) const {
    float scale = 1;
    return Resolve(width, height, scale);
}

ScreenRect UiRect::Resolve(int width, int height, float& scale) const {
    float s = CanvasScale(width, height);
    ScreenRect parent{0, 0, static_cast<float>(width), static_cast<float>(height)};
    float parentScale = 1;
    if (const Transform* p = transform().parent())
        if (const UiRect* pr = p->gameObject().GetComponent<UiRect>())
            parent = pr->Resolve(width, height, parentScale);
    s *= parentScale;
    // Anchors are measured from the parent's bottom left, y up; the screen's y runs down.
    float ax0 = parent.x + parent.w * anchorMin.x, ax1 = parent.x + parent.w * anchorMax.x;
    float ay0 = parent.y + parent.h * (1 - anchorMin.y), ay1 = parent.y + parent.h * (1 - anchorMax.y);
    Vec3 own = transform().localScale();
    float w = ((ax1 - ax0) + sizeDelta.x * s) * own.x;
    float h = ((ay0 - ay1) + sizeDelta.y * s) * own.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * s;
    float py = ay0 + (ay1 - ay0) * pivot.y - anchoredPosition.y * s;
    scale = parentScale * own.x;
    return {px - w * pivot.x, py - h * (1 - pivot.y), w, h};
}

}  // namespace platform
