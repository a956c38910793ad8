/*
 * Stores and reads the per-song records through the current host's preferences. An empty song name
 * or a missing host gives zeros and writes nothing, so callers need no check of their own.
 */
#include "game/frontend/SongBests.h"

#include "game/frontend/SongsManager.h"
#include "platform/core/Host.h"
#include "platform/core/Prefs.h"

namespace game::song_bests {

namespace {
bool HavePrefs() {
    return platform::Host::HasCurrent();
}
// Needs a current host: callers test HavePrefs first.
platform::Prefs& P() {
    return platform::Host::Current().prefs();
}
}  // namespace

std::string CurrentSong() {
    SongsManager* songs = SongsManager::instance();
    const SongDTO* song = songs ? songs->GetSelectedSong() : nullptr;
    return song ? song->name : std::string();
}

Record Read(const std::string& song) {
    Record r;
    if (song.empty() || !HavePrefs()) return r;
    r.score = P().GetInt(kScorePrefix + song, 0);
    r.distance = P().GetInt(kDistancePrefix + song, 0);
    r.attempts = P().GetInt(kAttemptsPrefix + song, 0);
    return r;
}

int AddAttempt(const std::string& song) {
    if (song.empty() || !HavePrefs()) return 0;
    int n = P().GetInt(kAttemptsPrefix + song, 0) + 1;
    // Set but not saved; the caller saves, as with Offer.
    P().SetInt(kAttemptsPrefix + song, n);
    return n;
}

// Score and distance are judged apart and may come from different runs: 12 and 340 m offered 20
// and 100 m becomes 20 and 340 m. A tie writes nothing.
void Offer(const std::string& song, int score, int distance) {
    if (song.empty() || !HavePrefs()) return;
    Record r = Read(song);
    if (score > r.score) P().SetInt(kScorePrefix + song, score);
    if (distance > r.distance) P().SetInt(kDistancePrefix + song, distance);
}

std::string Describe(const Record& r) {
    // One attempt is enough to pass this test, so a run that scored nothing still reads "best 0"
    // and 0 m.
    if (r.attempts == 0 && r.score == 0 && r.distance == 0) return "";
    return "best " + std::to_string(r.score) + "  \xc2\xb7  " + std::to_string(r.distance) + " m";
}

}  // namespace game::song_bests
