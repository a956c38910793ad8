#pragma once
// The daily run: every player gets the same level on the same day (UTC), a seed and a built-in
// song picked from the date alone, so that the game and the server agree without asking.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace daily {

struct DailyPick {
    std::string day;  // "YYYY-MM-DD", UTC
    uint32_t seed = 1;
    std::string song;  // a built-in song's name
};

// "YYYY-MM-DD" of a day.
std::string DayText(std::chrono::sys_days day);
// The day of "YYYY-MM-DD"; nothing for any other text (another layout, a day that does not exist).
std::optional<std::chrono::sys_days> ParseDay(std::string_view text);
// Today, by the UTC clock.
std::chrono::sys_days Today();

// The seed and song of `day`. The song is one of `builtInSongs` (any order: they are sorted
// first, so that every build with the same songs picks the same); empty when there are none.
DailyPick PickFor(std::chrono::sys_days day, std::vector<std::string> builtInSongs);

}  // namespace daily
