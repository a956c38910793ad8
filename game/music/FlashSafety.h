#pragma once
// The player's "reduce flashing" setting (on unless they turn it off in the settings). It is
// read where it is used, every time, so that a change applies at once. It tones down visuals
// only: nothing that the simulation reads depends on it, so a seeded run plays the same either
// way.

namespace game::flash_safety {

inline constexpr const char* kPrefKey = "reduce_flashing";

// True unless the preference holds 0 (no host, as in some tests: on).
bool ReduceFlashing();

}  // namespace game::flash_safety
