#pragma once
// How far this run has come: a thin line at the top of the HUD that fills with the leading
// ball's distance, a marker on it at this song's best distance, and a flag in the world at that
// distance that the leading ball passes with a small effect. At game over it counts the run as
// one more attempt at the song, keeps the song's best score and distance, and says so on the
// game-over screen. It only reads the run; nothing of the game's rules depends on it.

#include <string>

#include "game/frontend/SongBests.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Text;
class UiRect;
}  // namespace platform

namespace game {

class RunProgress : public platform::ComponentT<RunProgress> {
public:
    // --- Settings (scene) ---
    platform::Ref<platform::UiRect> fill;      // the line's filled part, pivot at its left
    platform::Ref<platform::UiRect> marker;    // the best distance's tick on the line
    platform::Ref<platform::Text> label;       // the distance in metres
    platform::Ref<platform::GameObject> flag;  // stands in the world at the best distance
    platform::Ref<platform::Text> overInfo;    // on the game-over screen
    float trackWidth = 400;                    // reference pixels

    // --- State ---
    std::string song;
    song_bests::Record before;  // the song's record when this run began
    float lead = 0;             // furthest x a live ball has reached in this run
    bool flagPassed = false;
    bool counted = false;  // this load's run is counted as an attempt
    std::string lastState;

    void Start() override;
    void Update() override;
    void Remap(platform::ReferenceMap& map) override;

private:
    void Draw();
    void OnGameOver();
};

}  // namespace game
