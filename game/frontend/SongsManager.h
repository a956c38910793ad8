#pragma once
// The song catalogue: entries in picker order and the selected one. Persisted selection and
// unlocking arrive with the front end.

#include <memory>
#include <string>
#include <vector>

#include "game/flow/Singleton.h"

namespace platform {
class AudioClip;
}

namespace game {

struct SongDTO {
    std::string name;
    std::string title;
    int stars = 1;
    std::shared_ptr<platform::AudioClip> audio;
    bool unlocked = false;
    float freq = 0;
};

class SongsManager : public platform::ComponentT<SongsManager, Singleton<SongsManager>> {
public:
    std::vector<SongDTO> songs;
    std::string selectedSong = "default";

    static SongsManager* instance() { return Instance(); }

    void Awake() override;
    int FindIndex(const std::string& name) const;
    int GetSelectedIndex() const;
    const SongDTO* GetSelectedSong() const;
};

}  // namespace game
