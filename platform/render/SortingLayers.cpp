/*
 * Keeps one process-wide list of layer names and turns a name into its position there. IndexOf
 * searches whatever list Set stored last and remembers which unknown names it has warned about.
 * Nothing here locks, so calls from several threads must be kept apart by the callers.
 */
#include "platform/render/SortingLayers.h"

#include <set>

#include "platform/core/Log.h"

namespace platform {

namespace {
std::vector<std::string>& Names() {
    static std::vector<std::string> names = SortingLayers::DefaultNames();
    return names;
}
std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> reported;
    return reported;
}
}  // namespace

namespace SortingLayers {

const std::vector<std::string>& DefaultNames() {
    static const std::vector<std::string> names = {"Background", "Default", "Blocks", "Items",
                                                    "Hero",       "Effects", "UI"};
    return names;
}

void Set(std::vector<std::string> names) {
    Names() = std::move(names);
    // A name already reported may be just as unknown to the new list, so it can warn once more.
    Reported().clear();
}

const std::vector<std::string>& names() { return Names(); }

int IndexOf(std::string_view name) {
    const auto& n = Names();
    int fallback = 0;
    for (size_t i = 0; i < n.size(); ++i) {
        if (n[i] == name) return static_cast<int>(i);
        if (n[i] == "Default") fallback = static_cast<int>(i);
    }
    if (!Reported().count(name)) {
        Reported().emplace(name);
        Log::Warning("unknown sorting layer \"" + std::string(name) + "\": drawn in \"Default\"");
    }
    return fallback;
}

}  // namespace SortingLayers

}  // namespace platform
