#pragma once
// Per-renderer drawing settings: a tint, a blend mode and named float parameters. Each
// renderer owns its material (an Instantiate copies it), so changing one block's "RepeatX"
// never changes another's.
//
// Parameters the renderers honour:
//   "RepeatX", "RepeatY"  sprite renderer: the texture tiles that many times across the sprite
//                          instead of stretching (a fraction cuts the last tile).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class BlendMode {
    Alpha,     // ordinary transparency
    Additive,  // glows: colours add up
};

class Material {
public:
    Color color = Color::white();
    BlendMode blendMode = BlendMode::Alpha;

    void SetFloat(std::string_view name, float value);
    // `fallback` when the parameter was never set.
    float GetFloat(std::string_view name, float fallback = 0) const;
    bool HasFloat(std::string_view name) const;

private:
    std::vector<std::pair<std::string, float>> floats_;  // few entries: a flat list is fastest
};

}  // namespace platform
