#pragma once
// The sorting layer names in draw order (first drawn first, so last is on top). Renderers
// are drawn by layer, then by sortingOrder, then by creation order. The scene may replace
// the list; an unknown name draws in "Default" and is reported once.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace SortingLayers {
// "Background", "Default", "Blocks", "Items", "Hero", "Effects", "UI".
const std::vector<std::string>& DefaultNames();
void Set(std::vector<std::string> names);
const std::vector<std::string>& names();
// Position of the layer in draw order; unknown names give the position of "Default" (or 0).
int IndexOf(std::string_view name);
}  // namespace SortingLayers

}  // namespace platform
