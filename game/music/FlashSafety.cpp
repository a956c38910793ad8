/*
 * Tests for a host before reading the preference, and counts a missing key as on.
 */
#include "game/music/FlashSafety.h"

#include "platform/core/Host.h"

namespace game::flash_safety {

bool ReduceFlashing() {
    if (!platform::Host::HasCurrent()) return true;
    return platform::Host::Current().prefs().GetInt(kPrefKey, 1) != 0;
}

}  // namespace game::flash_safety
