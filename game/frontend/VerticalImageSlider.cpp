/*
 * Fills the shared vertical list from SkinsManager, which is looked up at each call. Without it
 * the list counts as empty and the selection is 0.
 */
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

platform::Component* VerticalImageSlider::CreateRow(platform::GameObject& row, int i) {
    const SkinsManager* skins = SkinsManager::instance();
    ImageSlider* r = row.GetComponent<ImageSlider>();
    // The index is not checked here: the base class passes only values below EntryCount. A row
    // without an ImageSlider returns null, and the base then skips it when rendering.
    if (r && skins) r->Create(skins->skins[static_cast<size_t>(i)]);
    return r;
}

void VerticalImageSlider::RenderRow(platform::Component& row, float panel_y) {
    // The cast holds because the base hands back only what CreateRow returned.
    static_cast<ImageSlider&>(row).Render(h_view, panel_y, pad);
}

void VerticalImageSlider::UpdateSkin(int i, const SkinDTO& o) {
    if (platform::GameObject* row = Row(i))
        if (ImageSlider* r = row->GetComponent<ImageSlider>()) r->UpdateSkin(o);
}

}  // namespace game
