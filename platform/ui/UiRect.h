#pragma once
// A rectangle of the screen-space user interface, laid out like a layout editor would: anchors
// (fractions of the parent rectangle), a pivot, an anchored position and a size, all in the
// canvas's reference pixels (1280 x 720, y up). The canvas scales with the output's height,
// but never so far that kFitWidth reference pixels stop fitting across it: the interface keeps
// its proportions in wide windows and shrinks to stay whole in narrow, tall ones.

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
    // Keeps clear of the reserved area at the bottom of the canvas (where the banner goes): a
    // rectangle that would reach into it is moved up until it does not, and its children go
    // with it. Nothing moves while no area is reserved, or for a rectangle beside it.
    bool keepClear = false;

    // The reserved area: `size` reference pixels, centred on the canvas's bottom edge (0 x 0:
    // none). Class-wide: one canvas, one banner.
    static void SetReservedBottom(Vec2 size) { reserved_ = size; }
    static Vec2 reservedBottom() { return reserved_; }
    // The reserved area on an output of that size, in output pixels.
    static ScreenRect ReservedRect(int width, int height);

    // The rectangle on an output of `width` x `height` pixels, inside the parent's UiRect (or
    // the whole canvas when there is none).
    ScreenRect Resolve(int width, int height) const;

    // Turns and scales screen points by the local rotation and scale of this object and of each
    // ancestor with a UiRect, each about its own pivot, innermost first. Drawing honours these
    // (a picker row that grows and tilts); layout and hit-testing do not.
    void ApplyTransforms(int width, int height, Vec2* points, int count) const;

    // True when none of the quad's corners' bounding box lies on an output of that size (the
    // drawing of such a quad can be skipped: a list's rows scrolled off the screen).
    static bool OffScreen(const Vec2 (&quad)[4], int width, int height);

    // Sets anchors and pivot to the same point (the usual case of a fixed-size element).
    UiRect& Anchor(Vec2 at) {
        anchorMin = anchorMax = pivot = at;
        return *this;
    }

private:
    static inline Vec2 reserved_{};
};

// Output pixels per reference pixel on an output of `width` x `height` pixels.
float CanvasScale(int width, int height);

}  // namespace platform
