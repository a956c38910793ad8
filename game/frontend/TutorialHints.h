#pragma once
// A first run that teaches: short lines of text stand in the world along the empty stretch
// before the first hazards, and the run passes them. They show on a player's runs until the
// player first scores; then "tutorial_seen" is stored and they never show again. Bot runs never
// show them.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class TextRenderer;
}

namespace game {

class TutorialHints : public platform::ComponentT<TutorialHints> {
public:
    static constexpr const char* kSeenKey = "tutorial_seen";
    // Set at start-up for bot runs (--autoplay, --demo).
    static inline bool botPlays = false;

    // --- State ---
    bool shown = false;  // this load shows the hints
    bool stored = false;
    std::vector<platform::Ref<platform::TextRenderer>> lines;  // the children's texts

    void Start() override;
    void Update() override;
};

}  // namespace game
