#include "game/frontend/VerticalImageSlider.h"

#include "game/frontend/ImageSlider.h"
#include "game/frontend/SkinsManager.h"
#include "platform/core/GameObject.h"

namespace game {

int VerticalImageSlider::EntryCount() const {
    const SkinsManager* skins = SkinsManager::instance();
    return skins ? static_cast<int>(skins->skins.size()) : 0;
}

int VerticalImageSlider::CatalogueSelection() const {
    const SkinsManager* skins = SkinsManager::instance();
    return skins ? skins->GetSelectedIndex() : 0;
}

void VerticalImageSlider::CreateRow(platform::GameObject& row, int i) {
    const SkinsManager* skins = SkinsManager::instance();
    if (ImageSlider* r = row.GetComponent<ImageSlider>(); r && skins)
        r->Create(skins->skins[static_cast<size_t>(i)]);
}

void VerticalImageSlider::RenderRow(platform::GameObject& row, float panel_y) {
    if (ImageSlider* r = row.GetComponent<ImageSlider>()) r->Render(h_view, panel_y, pad);
}

void VerticalImageSlider::UpdateSkin(int i, const SkinDTO& o) {
    if (platform::GameObject* row = Row(i))
        if (ImageSlider* r = row->GetComponent<ImageSlider>()) r->UpdateSkin(o);
}

}  // namespace game
