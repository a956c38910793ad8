/*
 * Turns a UTC day into text and back, and derives the day's seed and song from that text. PickFor
 * hashes what DayText writes and draws both values from the one mixed hash. Nothing is stored, so
 * the same day and the same set of songs give the same pick.
 */
#include "daily/DailyDay.h"

#include <algorithm>
#include <cstdio>

namespace daily {

namespace {

// FNV-1a, 64 bits: stable across compilers and builds, unlike std::hash.
uint64_t Fnv1a(std::string_view text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// FNV-1a's high bits barely move between "…-01" and "…-02": mix them before picking.
uint64_t Mix(uint64_t x) {
    // Both the shifts with xor and the odd multipliers can be undone, so two different hashes
    // never become equal here.
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

std::string DayText(std::chrono::sys_days day) {
    std::chrono::year_month_day ymd{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

std::optional<std::chrono::sys_days> ParseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    // The outer ++at steps over the dash: the year ends with at = 4 and the month starts at 5.
    size_t at = 0;
    for (int p = 0; p < 3; ++p, ++at) {
        for (int i = 0; i < widths[p]; ++i, ++at) {
            if (text[at] < '0' || text[at] > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + (text[at] - '0');
        }
    }
    std::chrono::year_month_day ymd{std::chrono::year{parts[0]},
                                    std::chrono::month{static_cast<unsigned>(parts[1])},
                                    std::chrono::day{static_cast<unsigned>(parts[2])}};
    // Digits alone would let 2023-02-30 or month 13 through.
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days{ymd};
}

std::chrono::sys_days Today() {
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

DailyPick PickFor(std::chrono::sys_days day, std::vector<std::string> builtInSongs) {
    DailyPick pick;
    pick.day = DayText(day);
    // Any change to this prefix or to the day's format changes every pick.
    uint64_t h = Mix(Fnv1a("ticles-daily-" + pick.day));
    // Never 0: a seed of 0 reads as "none" in places.
    pick.seed = static_cast<uint32_t>(h % 0xFFFFFFFEull) + 1;
    std::sort(builtInSongs.begin(), builtInSongs.end());
    // A song listed twice would change the count, and with it the song picked.
    builtInSongs.erase(std::unique(builtInSongs.begin(), builtInSongs.end()), builtInSongs.end());
    if (!builtInSongs.empty()) pick.song = builtInSongs[(h >> 32) % builtInSongs.size()];
    return pick;
}

}  // namespace daily
