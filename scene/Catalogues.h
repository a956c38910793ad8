#pragma once
// The song and skin catalogues of the game scene: the generated song set followed by the
// player's own music, and the eight drawn ball skins, with their stars and trail colours; and
// their section of --dump-state.

namespace platform {
class Host;
class Scene;
}  // namespace platform

namespace scene {

// The persistent "SongsManager" and "SkinsManager" objects. Their entries are filled on the
// first load only: a copy built by a reload destroys itself.
void BuildCatalogues(platform::Scene& s);
// "catalogues": {"songs": [...], "skins": [...]}, each entry with name, unlocked, selected.
void InstallCatalogueState(platform::Host& host);

}  // namespace scene
