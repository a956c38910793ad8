#pragma once
// The rules the song and skin catalogues share: unlock weights by stars, the weighted unlock,
// the stored unlock flags and the stored selection. Both catalogues keep their entries in
// scene order; that order defines the indices every other class uses.

#include <string>
#include <vector>

#include "platform/core/Host.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"

namespace game::catalogue {

// A locked entry weighs (4 - stars) x 0.1: the rarer the entry (more stars), the less likely
// it comes up. An unlocked entry weighs nothing.
inline float Weight(int stars) {
    return static_cast<float>(4 - stars) * 0.1f;
}

// At creation: entries unlocked in the scene data stay so without reading their key; the
// others are unlocked when their key holds 1.
template <class DTO>
void ReadUnlocks(std::vector<DTO>& entries, const std::string& prefix) {
    platform::Prefs& prefs = platform::Host::Current().prefs();
    // Another game on the same file may unlock entries too: a save keeps both games' unlocks.
    prefs.SetMerge(prefix + "*", platform::Prefs::Merge::Highest);
    for (DTO& e : entries) {
        if (e.unlocked) {
            e.freq = 0;
            continue;
        }
        e.unlocked = prefs.GetInt(prefix + e.name, 0) == 1;
        e.freq = e.unlocked ? 0 : Weight(e.stars);
    }
}

// The weighted choice: r in [0, total], walk in order taking the first entry with r <= its
// weight. There is no locked-only filter: r = 0 takes the first entry even when it is already
// unlocked (its weight 0 passes the test), and with nothing locked the total is 0 and the first
// entry comes up again. A walk that runs out takes the last entry. -1 for an empty catalogue.
template <class DTO>
int PickWeighted(const std::vector<DTO>& entries, float r) {
    if (entries.empty()) return -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (r <= entries[i].freq) return static_cast<int>(i);
        r -= entries[i].freq;
    }
    return static_cast<int>(entries.size()) - 1;
}

template <class DTO>
float TotalWeight(const std::vector<DTO>& entries) {
    float total = 0;
    for (const DTO& e : entries) total += e.freq;
    return total;
}

// Draws r from the game's generator and unlocks the chosen entry (weight 0, flag, key = 1;
// the caller's save writes the key). -1 for an empty catalogue.
template <class DTO>
int Unlock(std::vector<DTO>& entries, const std::string& prefix, const char* kind) {
    if (entries.empty()) return -1;
    float r = platform::Random::Range(0.0f, TotalWeight(entries));
    int i = PickWeighted(entries, r);
    DTO& e = entries[static_cast<size_t>(i)];
    e.freq = 0;
    e.unlocked = true;
    platform::Host::Current().prefs().SetInt(prefix + e.name, 1);
    platform::Trace::Current().Emit("unlock", {{"kind", kind}, {"name", e.name}});
    return i;
}

template <class DTO>
int FindIndex(const std::vector<DTO>& entries, const std::string& name) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) return static_cast<int>(i);
    return -1;
}

// Stores the selection of an existing, unlocked entry and saves the store; anything else
// changes nothing and saves nothing. True when it selected.
template <class DTO>
bool Select(const std::vector<DTO>& entries, int i, std::string& selected, const char* key,
            const char* kind) {
    if (i < 0 || static_cast<size_t>(i) >= entries.size() || !entries[static_cast<size_t>(i)].unlocked)
        return false;
    const DTO& e = entries[static_cast<size_t>(i)];
    selected = e.name;
    platform::Prefs& prefs = platform::Host::Current().prefs();
    prefs.SetString(key, e.name);
    prefs.Save();
    platform::Trace::Current().Emit("select", {{"kind", kind}, {"name", e.name}});
    return true;
}

template <class DTO>
bool IsComplete(const std::vector<DTO>& entries) {
    for (const DTO& e : entries)
        if (!e.unlocked) return false;
    return true;
}

template <class DTO>
bool IsNewbie(const std::vector<DTO>& entries) {
    int n = 0;
    for (const DTO& e : entries) n += e.unlocked ? 1 : 0;
    return n == 1;
}

}  // namespace game::catalogue
