#include "game/hero/CatalogueLink.h"

#include <algorithm>

#include "game/frontend/SongsManager.h"
#include "platform/core/Log.h"

namespace game::catalogue {

namespace {
int UnlockedSongs(const SongsManager& m) {
    return static_cast<int>(
        std::count_if(m.songs.begin(), m.songs.end(), [](const SongDTO& s) { return s.unlocked; }));
}

// --- Stand-ins until the catalogues have these operations ---
void StandInDiscover(const char* what) {
    platform::Log::Info(std::string("power-up: ") + what +
                        " discovery is not in this build yet; nothing unlocked");
}
}  // namespace

bool SongsNewbie() {
    SongsManager* m = SongsManager::instance();
    return m && UnlockedSongs(*m) == 1;
}

bool SongsComplete() {
    SongsManager* m = SongsManager::instance();
    return !m || UnlockedSongs(*m) == static_cast<int>(m->songs.size());
}

// No skin catalogue yet: one skin, the template's, which counts as nothing left to unlock.
bool SkinsNewbie() {
    return false;
}
bool SkinsComplete() {
    return true;
}

void DiscoverSong() {
    StandInDiscover("song");
}
void DiscoverSkin() {
    StandInDiscover("skin");
}

}  // namespace game::catalogue
