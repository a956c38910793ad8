/*
 * Numbers drawables in creation order and keeps the list of live ones. Each drawable remembers its
 * own position in that list, so OnDisable and the destructor can both remove it without a search,
 * through Unlist.
 */
#include "platform/render/Drawable.h"

namespace platform {

namespace {
uint64_t nextCreationIndex = 1;
std::vector<Drawable*>& LiveList() {
    static std::vector<Drawable*> live;
    return live;
}
}  // namespace

Drawable::Drawable() : creationIndex_(nextCreationIndex++) {}

Drawable::Drawable(const Drawable& o)
    : Component(o), sortingLayerName(o.sortingLayerName), sortingOrder(o.sortingOrder), material_(o.material_),
      creationIndex_(nextCreationIndex++) {}

Drawable::~Drawable() { Unlist(); }

const std::vector<Drawable*>& Drawable::Live() { return LiveList(); }

void Drawable::OnEnable() {
    if (liveIndex_ != SIZE_MAX) return;
    liveIndex_ = LiveList().size();
    LiveList().push_back(this);
}

void Drawable::OnDisable() { Unlist(); }

void Drawable::Unlist() {
    if (liveIndex_ == SIZE_MAX) return;
    auto& live = LiveList();
    // The last entry fills the gap and learns its new position, so order is lost.
    live[liveIndex_] = live.back();
    live[liveIndex_]->liveIndex_ = liveIndex_;
    live.pop_back();
    liveIndex_ = SIZE_MAX;
}

}  // namespace platform
