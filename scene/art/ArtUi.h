#pragma once
// The interface's pictures, drawn in code: round icon buttons with a white glyph, and
// rounded panels and buttons drawn at their own size so that their corners stay round.
// Pictures are cached, so a scene reload reuses them.

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace scene::ui_art {

enum class Glyph {
    SoundFull,
    SoundEffects,
    SoundOff,
    Pause,
    Play,
    Info,
    Close,
    Check,
    Star,
    Note,
    Retry,
    Heart,
    Hero,
    Film
};

// A round button of `fill` with the glyph in white; 128 pixels across.
std::shared_ptr<platform::Sprite> IconButton(Glyph glyph, platform::Color fill);
// The glyph alone, white on clear, to tint.
std::shared_ptr<platform::Sprite> GlyphSprite(Glyph glyph);
// A rounded rectangle of `size` reference pixels with a soft top light and a rim.
std::shared_ptr<platform::Sprite> Rounded(platform::Vec2 size, float radius, platform::Color fill,
                                          platform::Color rim);

}  // namespace scene::ui_art
