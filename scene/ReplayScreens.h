#pragma once
// The replay screens: the overlay drawn over a replay watched in the game's window (its badge,
// progress bar, pause, speeds and way back), and the list of kept replays with its delete
// confirmation and its video export progress. The replay library fills them in and acts on
// their buttons; here is only their look.

#include <array>
#include <string>

#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Scene;
class Text;
class Transform;
class UiImage;
class UiRect;
}  // namespace platform

namespace scene {

// The overlay's parts. None is a button: a watched game's own controls must see its recorded
// pointer only, so the watch hit-tests the window's pointer against these rectangles itself.
struct ReplayOverlay {
    static constexpr int kSpeeds[3] = {1, 2, 4};
    platform::Ref<platform::GameObject> root;
    platform::Ref<platform::UiRect> pause, back;
    std::array<platform::Ref<platform::UiRect>, 3> speed;
    std::array<platform::Ref<platform::UiImage>, 3> speedLook;
    platform::Ref<platform::UiImage> pauseIcon;
    platform::Ref<platform::UiRect> fill;  // the played part of the bar; its width is set
    platform::Ref<platform::Text> time;
    float trackWidth = 0;
    // Shows `speed` as the chosen one (gold) and the pause button as pause or play.
    void Show(int speed, bool paused) const;
    // The bar at `done` (0 to 1) with "elapsed / length" beside it.
    void Progress(double done, const std::string& text) const;
};
// Builds the overlay over everything else in `s` (kept across its scene loads).
ReplayOverlay BuildReplayOverlay(platform::Scene& s);

// One row of the list. Buttons report "btn-replay-watch-<i>", "btn-replay-video-<i>" and
// "btn-replay-delete-<i>".
struct ReplayRow {
    platform::Ref<platform::GameObject> root, watch, video, remove;
    platform::Ref<platform::Text> rank, song, score, distance, length, date, reason;
};
inline constexpr int kReplayRows = 5;

// The list screen "GUIReplays" (built hidden, under the screens' canvas): its rows, paging
// ("btn-replays-prev", "btn-replays-next"), closing ("btn-replays-close"), the delete
// confirmation ("btn-replays-confirm-yes", "btn-replays-confirm-no") and the export's
// progress ("btn-replays-export-close").
struct ReplayListView {
    platform::Ref<platform::GameObject> root, confirm, progress, prev, next, progressClose;
    std::array<ReplayRow, kReplayRows> rows;
    platform::Ref<platform::Text> page, empty, confirmText, progressTitle, progressText;
    platform::Ref<platform::UiRect> progressFill;
    float progressWidth = 0;
};
void BuildReplayList(platform::Scene& s, platform::Transform* canvas);
// The list built in the scene loaded now (found under "Canvas"); null before a game scene.
const ReplayListView* FindReplayList(platform::Scene& s);

}  // namespace scene
