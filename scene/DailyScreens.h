#pragma once
// The daily run's screens in the player's game: the DAILY button on the title (hidden until
// the game has a server address) and the server's button in Settings (hidden where the game
// has no daily run: the browser), the daily run's game-over panel, the text entry (the
// player's name, or the server's address) and the day's board. The daily library fills them in
// and acts on their buttons; here is only their look.

#include <array>

#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Scene;
class Text;
class Transform;
}  // namespace platform

namespace scene {

inline constexpr int kDailyBoardRows = 10;

// One board row; its WATCH reports "btn-daily-watch-<i>".
struct DailyBoardRow {
    platform::Ref<platform::GameObject> root, watch;
    platform::Ref<platform::Text> rank, name, score, distance;
};

// Buttons: "btn-portada-daily", "btn-settings-daily"; the game-over panel's
// "btn-daily-submit", "btn-daily-again", "btn-daily-board", "btn-daily-back"; the entry's
// "btn-daily-entry-ok", "btn-daily-entry-cancel"; the board's "btn-daily-board-prev",
// "btn-daily-board-next", "btn-daily-board-close".
struct DailyView {
    platform::Ref<platform::GameObject> titleButton, titleBoard, settingsButton;
    platform::Ref<platform::GameObject> over, submit, again;
    platform::Ref<platform::Text> overTitle, overDay, overScore, overDistance, overStatus;
    platform::Ref<platform::GameObject> entry;
    platform::Ref<platform::Text> entryTitle, entryField, entryHint;
    platform::Ref<platform::GameObject> board, prev, next;
    platform::Ref<platform::Text> boardTitle, boardStatus, boardYou, boardPage;
    std::array<DailyBoardRow, kDailyBoardRows> rows;
};

// Builds the screens hidden under the screens' canvas (after the title and Settings).
void BuildDailyScreens(platform::Scene& s, platform::Transform* canvas);
// The screens of the scene loaded now; null before a game scene.
const DailyView* FindDailyScreens(platform::Scene& s);

}  // namespace scene
