#pragma once
// Static helpers shared by the game's components.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Links.h"
#include "platform/core/Random.h"

namespace game {

struct MyExtensions {
    // Opens a web address or store page with the operating system (checked schemes only).
    static void NavigateToUrl(const std::string& url) { platform::Links::Open(url); }

    // Fisher-Yates with a fresh generator on the default seed: the same list order every call.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        platform::RandomGenerator rng;
        for (int n = static_cast<int>(list.size()); n >= 2; --n) {
            int k = rng.Range(0, n);
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n - 1)]);
        }
    }
};

}  // namespace game
