/*
 * Keeps the selected song by name and resolves it to an index or a SongDTO on demand; the
 * catalogue functions hold the unlock and selection rules. Awake loads the stored state first, and
 * DiscoverSong then carries a new unlock on to the music and the GUI.
 */
#include "game/frontend/SongsManager.h"

#include "game/frontend/CatalogueRules.h"
#include "game/frontend/GuiManager.h"
#include "game/music/SoundManager.h"

namespace game {

void SongsManager::Awake() {
    Singleton<SongsManager>::Awake();
    // A copy that is not the registered instance must not go on to read the store.
    if (Instance() != this) return;
    selectedSong = platform::Host::Current().prefs().GetString(kSelectedKey, "default");
    catalogue::ReadUnlocks(songs, kUnlockPrefix);
}

void SongsManager::DiscoverSong() {
    int i = catalogue::Unlock(songs, kUnlockPrefix, "song");
    // Nothing was unlocked, so the current song plays on and no notice appears.
    if (i < 0) return;
    SetSelectedIndex(i);
    // A reference into `songs`: the vector must not grow while it is in use.
    const SongDTO& song = songs[static_cast<size_t>(i)];
    if (SoundManager* sound = SoundManager::instance()) sound->PlayMusic(song.audio);
    if (GuiManager* gui = GuiManager::instance()) gui->UnlockSong(i, song);
}

bool SongsManager::IsComplete() const {
    return catalogue::IsComplete(songs);
}
bool SongsManager::IsNewbie() const {
    return catalogue::IsNewbie(songs);
}

void SongsManager::SetSelectedIndex(int i) {
    catalogue::Select(songs, i, selectedSong, kSelectedKey, "song");
}

int SongsManager::FindIndex(const std::string& name) const {
    return catalogue::FindIndex(songs, name);
}

// A stored name that is no longer in the catalogue gives the first song.
int SongsManager::GetSelectedIndex() const {
    int i = FindIndex(selectedSong);
    return i < 0 ? 0 : i;
}

const SongDTO* SongsManager::GetSelectedSong() const {
    return FindSong(GetSelectedIndex());
}

const SongDTO* SongsManager::FindSong(int i) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (i < 0 || static_cast<size_t>(i) >= songs.size()) return nullptr;
    return &songs[static_cast<size_t>(i)];
}

// Works without a catalogue as well: with no instance, no match or an empty title, the name itself
// comes back.
std::string SongsManager::TitleOf(const std::string& name) {
    if (const SongsManager* m = instance())
        for (const SongDTO& s : m->songs)
            if (s.name == name && !s.title.empty()) return s.title;
    return name;
}

}  // namespace game
