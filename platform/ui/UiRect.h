#pragma once
// A rectangle of the screen-space user interface, laid out like a layout editor would: anchors
// (fractions of the parent rectangle), a pivot, an anchored position and a size, all in the
// canvas's reference pixels (1280 x 720, y up). The canvas scales with the output's height,
// but never so far that kFitWidth reference pixels stop fitting across it: the interface keeps
// its proportions in wide windows and shrinks to stay whole in narrow, tall ones. The object's local scale
// scales its rectangle about the pivot (a pressed button's punch), and with it the rectangles below it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;  // output pixels, origin top left
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class UiRect : public ComponentT<UiRect> {
public:
    static constexpr Vec2 kReferenceSize{1280, 720};
    // The width that always fits: screens keep their panels and buttons within it (a 4:3 band),
    // and only anchored corner controls reach further out.
    static constexpr float kFitWidth = 960;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The rectangle on an output of `width` x `height` pixels, inside the parent's UiRect (or
    // the whole canvas when there is none).
    ScreenRect Resolve(int width, int height) const;
    // The same, with the product of the local scales from the canvas down to this rectangle.
    ScreenRect Resolve(int width, int height, float& scale) const;

    // Sets anchors and pivot to the same point (the usual case of a fixed-size element).
    UiRect& Anchor(Vec2 at) {
        anchorMin = anchorMax = pivot = at;
        return *this;
    }
};

// Output pixels per reference pixel on an output of `width` x `height` pixels.
float CanvasScale(int width, int height);

}  // namespace platform
