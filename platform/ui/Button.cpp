#include "platform/ui/Button.h"

namespace platform {

namespace {
std::vector<Button*>& LiveList() {
    static std::vector<Button*> live;
    return live;
}
uint64_t nextCreation = 0;
}  // namespace

Button::Button() : creationIndex_(nextCreation++) {}

Button::Button(const Button& o) : ComponentT<Button>(o), id(o.id), interactable(o.interactable), creationIndex_(nextCreation++) {}

Button::~Button() { Unlist(); }

const std::vector<Button*>& Button::Live() { return LiveList(); }

void Button::OnEnable() {
    if (liveIndex_ != SIZE_MAX) return;
    liveIndex_ = LiveList().size();
    LiveList().push_back(this);
}

void Button::OnDisable() { Unlist(); }

void Button::Unlist() {
    if (liveIndex_ == SIZE_MAX) return;
    auto& live = LiveList();
    live[liveIndex_] = live.back();
    live[liveIndex_]->liveIndex_ = liveIndex_;
    live.pop_back();
    liveIndex_ = SIZE_MAX;
}

}  // namespace platform
