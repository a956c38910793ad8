#pragma once
// A control of the user interface that reports its identifier when clicked, and when the
// pointer enters or leaves it. The UiInput service does the hit-testing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class Button : public ComponentT<Button> {
public:
    std::string id;  // the identifier reported to the UI relay; empty: reports nothing
    bool interactable = true;

    Button();
    // A copy is a new control: later in creation order, not yet live.
    Button(const Button& o);
    ~Button() override;

    void OnEnable() override;
    void OnDisable() override;

    // Later-created buttons are drawn later, so among overlapping ones they are on top.
    uint64_t creationIndex() const { return creationIndex_; }
    // Every live button of every host, in no particular order (hit-testing reads this list
    // instead of searching the scene every frame).
    static const std::vector<Button*>& Live();

private:
    void Unlist();
    uint64_t creationIndex_;
    size_t liveIndex_ = SIZE_MAX;  // position in the live list, SIZE_MAX when absent
};

}  // namespace platform
