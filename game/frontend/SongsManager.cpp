#include "game/frontend/SongsManager.h"

namespace game {

void SongsManager::Awake() {
    Singleton<SongsManager>::Awake();
    if (Instance() != this) return;
    selectedSong = platform::Host::Current().prefs().GetString("selectedSong", "default");
}

int SongsManager::FindIndex(const std::string& name) const {
    for (size_t i = 0; i < songs.size(); ++i)
        if (songs[i].name == name) return static_cast<int>(i);
    return -1;
}

int SongsManager::GetSelectedIndex() const {
    int i = FindIndex(selectedSong);
    return i < 0 ? 0 : i;
}

const SongDTO* SongsManager::GetSelectedSong() const {
    if (songs.empty()) return nullptr;
    return &songs[static_cast<size_t>(GetSelectedIndex())];
}

}  // namespace game
