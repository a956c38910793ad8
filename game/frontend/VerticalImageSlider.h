#pragma once
// The skin picker's list: one ImageSlider row per skin.

#include "game/frontend/VerticalSlider.h"

namespace game {

struct SkinDTO;

class VerticalImageSlider : public platform::ComponentT<VerticalImageSlider, VerticalSlider> {
public:
    // Row i shows skin o again after an unlock.
    void UpdateSkin(int i, const SkinDTO& o);

protected:
    int EntryCount() const override;
    int CatalogueSelection() const override;
    platform::Component* CreateRow(platform::GameObject& row, int i) override;
    void RenderRow(platform::Component& row, float panel_y) override;
};

}  // namespace game
