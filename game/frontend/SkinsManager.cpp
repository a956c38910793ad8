/*
 * Keeps the selected skin by name and turns it into an index or a SkinDTO on demand, while the
 * unlock and selection rules come from the catalogue functions. Awake loads the stored state that
 * the lookups and DiscoverSkin then work on.
 */
#include "game/frontend/SkinsManager.h"

#include "game/frontend/CatalogueRules.h"
#include "game/frontend/GuiManager.h"
#include "game/hero/HeroManager.h"

namespace game {

void SkinsManager::Awake() {
    Singleton<SkinsManager>::Awake();
    // A copy that is not the registered instance stops here and reads nothing.
    if (Instance() != this) return;
    selectedSkin = platform::Host::Current().prefs().GetString(kSelectedKey, "default");
    catalogue::ReadUnlocks(skins, kUnlockPrefix);
}

void SkinsManager::DiscoverSkin() {
    int i = catalogue::Unlock(skins, kUnlockPrefix, "skin");
    // A negative index means no skin was unlocked, so selection, heroes and GUI stay as they are.
    if (i < 0) return;
    // Selected before Morphosis, so that the heroes are dressed in the new skin.
    SetSelectedIndex(i);
    if (HeroManager* hm = HeroManager::instance()) hm->Morphosis();
    if (GuiManager* gui = GuiManager::instance()) gui->UnlockSkin(i, skins[static_cast<size_t>(i)]);
}

bool SkinsManager::IsComplete() const {
    return catalogue::IsComplete(skins);
}
bool SkinsManager::IsNewbie() const {
    return catalogue::IsNewbie(skins);
}

void SkinsManager::SetSelectedIndex(int i) {
    catalogue::Select(skins, i, selectedSkin, kSelectedKey, "skin");
}

int SkinsManager::FindIndex(const std::string& name) const {
    return catalogue::FindIndex(skins, name);
}

// An unknown name falls back to index 0; with an empty catalogue FindSkin then returns null.
int SkinsManager::GetSelectedIndex() const {
    int i = FindIndex(selectedSkin);
    return i < 0 ? 0 : i;
}

const SkinDTO* SkinsManager::GetSelectedSkin() const {
    return FindSkin(GetSelectedIndex());
}

// The pointer leads into `skins` and is not valid after that vector reallocates.
const SkinDTO* SkinsManager::FindSkin(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= skins.size()) return nullptr;
    return &skins[static_cast<size_t>(i)];
}

std::string SkinsManager::TitleOf(const std::string& name) {
    std::string out = name;
    bool start = true;
    for (char& c : out) {
        if (c == '-' || c == '_') c = ' ';
        if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // Tested after the separator became a space, so the next letter is raised: "neo_2x" gives
        // "Neo 2x", the x following a digit.
        start = c == ' ';
    }
    return out;
}

}  // namespace game
