/*
 * Finds an object's clip rectangle by walking up its ancestors and intersecting the rectangles of
 * those that have both a RectMask and a UiRect.
 */
#include "platform/ui/RectMask.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/UiRect.h"

namespace platform {

bool RectMask::ClipFor(const GameObject& obj, int width, int height, ScreenRect& clip) {
    bool any = false;
    for (const Transform* t = obj.transform().parent(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (!o.GetComponent<RectMask>()) continue;
        const UiRect* r = o.GetComponent<UiRect>();
        if (!r) continue;
        ScreenRect m = r->Resolve(width, height);
        if (!any) {
            clip = m;
            any = true;
            continue;
        }
        float x0 = std::max(clip.x, m.x), y0 = std::max(clip.y, m.y);
        float x1 = std::min(clip.x + clip.w, m.x + m.w), y1 = std::min(clip.y + clip.h, m.y + m.h);
        // Spans 0 to 100 and 60 to 160 leave x 60, width 40; disjoint masks give size zero, not a
        // negative one.
        clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return any;
}

}  // namespace platform
