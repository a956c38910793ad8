/*
 * Keeps one table of layer names for the whole process and turns names into indices and bit masks.
 * Lookups are linear over the 32 slots, and an unnamed layer is an empty string.
 */
#include "platform/physics/LayerMask.h"

#include <array>
#include <set>

#include "platform/core/Log.h"

namespace platform {

namespace {
struct LayerNames {
    std::array<std::string, LayerMask::kLayerCount> names;
    std::set<std::string, std::less<>> reported;  // unknown names already warned about
    LayerNames() { names[0] = "Default"; }
};
LayerNames& Names() {
    static LayerNames table;
    return table;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    auto& names = Names().names;
    // When two layers share a name, the lower index wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names().names[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer >= 0) {
            // Layers 0 and 3 give 1 | 8 = 9. The shift is unsigned because layer 31 uses the top
            // bit.
            mask |= 1u << layer;
        } else if (Names().reported.emplace(n).second) {
            Log::Warning("LayerMask::GetMask: no physics layer is named \"" + std::string(n) +
                         "\"; name it with LayerMask::SetLayerName first");
        }
    }
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("LayerMask::SetLayerName: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    Names().names[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetLayerNames() {
    // This also forgets which unknown names were reported, so they warn again.
    Names() = LayerNames();
}

}  // namespace platform
