#pragma once
// The song catalogue: the songs in picker order (the order defines the indices used
// everywhere), which are unlocked, and the selected one. Unlocks and the selection live in the
// preference store ("ul-song-" + name, "selectedSong"). It registers once and survives scene
// reloads; a copy arriving with a reloaded scene destroys itself.

#include <memory>
#include <string>
#include <vector>

#include "game/flow/Singleton.h"

namespace platform {
class AudioClip;
}

namespace game {

struct SongDTO {
    std::string name;   // identity: the key of the selection and of the unlock flag
    std::string title;  // shown in the picker and on the unlock notice
    int stars = 1;      // rating; also sets the unlock weight
    std::shared_ptr<platform::AudioClip> audio;
    bool unlocked = false;  // true in the scene data: unlocked from the start
    float freq = 0;         // unlock weight, computed at creation and on unlock
};

class SongsManager : public platform::ComponentT<SongsManager, Singleton<SongsManager>> {
public:
    static constexpr const char* kSelectedKey = "selectedSong";
    static constexpr const char* kUnlockPrefix = "ul-song-";

    // --- Settings (scene data) ---
    std::vector<SongDTO> songs;

    // --- State ---
    std::string selectedSong = "default";  // name of the selected song

    static SongsManager* instance() { return Instance(); }
    // The title a player reads for the song called `name` (its name when none is known).
    static std::string TitleOf(const std::string& name);

    // Registers the one catalogue, reads the selection and the unlock flags.
    void Awake() override;

    // Unlocks a song chosen by weight, selects it, plays it and has the GUI announce it.
    void DiscoverSong();
    bool IsComplete() const;  // every song unlocked (true when there are none)
    bool IsNewbie() const;    // exactly one song unlocked
    // Selects song i if it exists and is unlocked, and saves the store; otherwise nothing.
    void SetSelectedIndex(int i);
    // The selected song's index, 0 when its name matches no song.
    int GetSelectedIndex() const;
    // The song at GetSelectedIndex (locked or not); null for an empty catalogue.
    const SongDTO* GetSelectedSong() const;
    const SongDTO* FindSong(int i) const;
    int FindIndex(const std::string& name) const;
};

}  // namespace game
