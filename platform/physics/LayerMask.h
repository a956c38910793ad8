#pragma once
// Named physics layers 0..31 and masks of them. The names are process-wide, like a project's
// layer settings: the scene names them once and every object refers to them by index.

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr int kEverything = -1;

    int value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}    // NOLINT: a mask reads as its bits
    constexpr operator int() const { return value; }  // NOLINT

    // Index of a named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer, or an empty string when it has none (or is out of range).
    static std::string LayerToName(int layer);
    // Bits of the named layers; an unknown name adds nothing and is reported once.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Layer 0 is "Default" until renamed; an index outside 0..31 is reported and ignored.
    static void SetLayerName(int layer, std::string name);
    // Back to only "Default" on layer 0 (tests; a fresh scene definition).
    static void ResetLayerNames();
};

}  // namespace platform
