#pragma once
// Each song's own record: its best score, its best distance and how many runs it has had,
// kept in the preference store under keys of their own ("song-best-", "song-dist-" and
// "song-tries-" followed by the song's name), beside the overall "best". Older preference
// files simply lack them: every song starts at nothing.

#include <string>

namespace game::song_bests {

inline constexpr const char* kScorePrefix = "song-best-";
inline constexpr const char* kDistancePrefix = "song-dist-";
inline constexpr const char* kAttemptsPrefix = "song-tries-";

struct Record {
    int score = 0;
    int distance = 0;  // metres: cells of 64 world units
    int attempts = 0;
};

// World units to the metres the player is shown.
inline int Metres(float worldX) {
    return worldX > 0 ? static_cast<int>(worldX / 64.0f) : 0;
}

// The selected song's name, or "" without a catalogue.
std::string CurrentSong();
Record Read(const std::string& song);
// Counts one more run of `song` and returns its number.
int AddAttempt(const std::string& song);
// Keeps the better of the stored and the given score and distance (no save: the caller saves).
void Offer(const std::string& song, int score, int distance);
// "best 12 · 340 m", or "" for a song not played yet.
std::string Describe(const Record& r);

}  // namespace game::song_bests
