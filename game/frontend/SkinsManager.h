#pragma once
// The skin catalogue: the hero's looks in picker order, which are unlocked, and the selected
// one. Built like the song catalogue ("ul-skin-" + name, "selectedSkin"); an unlock re-dresses
// every hero instead of playing a song.

#include <memory>
#include <string>
#include <vector>

#include "game/flow/Singleton.h"
#include "platform/core/Math.h"

namespace platform {
class Sprite;
}

namespace game {

struct SkinDTO {
    std::string name;                             // identity
    int stars = 1;                                // rating; sets the unlock weight
    std::shared_ptr<platform::Sprite> game_skin;  // the ball in play and on the game-over screen
    std::shared_ptr<platform::Sprite> list_skin;  // the picture in the skin picker
    platform::Color trail_color{1, 0, 0, 1};
    bool unlocked = false;
    float freq = 0;
};

class SkinsManager : public platform::ComponentT<SkinsManager, Singleton<SkinsManager>> {
public:
    static constexpr const char* kSelectedKey = "selectedSkin";
    static constexpr const char* kUnlockPrefix = "ul-skin-";

    // --- Settings (scene data) ---
    std::vector<SkinDTO> skins;

    // --- State ---
    std::string selectedSkin = "default";

    static SkinsManager* instance() { return Instance(); }
    // The name a player reads: "gold-star" is "Gold Star".
    static std::string TitleOf(const std::string& name);

    void Awake() override;

    // Unlocks a skin chosen by weight, selects it, dresses every hero in it and has the GUI
    // announce it.
    void DiscoverSkin();
    bool IsComplete() const;
    bool IsNewbie() const;
    void SetSelectedIndex(int i);
    int GetSelectedIndex() const;
    const SkinDTO* GetSelectedSkin() const;
    const SkinDTO* FindSkin(int i) const;
    int FindIndex(const std::string& name) const;
};

}  // namespace game
