#pragma once
// The replay list in the running game (opened by "REPLAYS" on the title and game-over
// screens): the kept replays, best first, with song, score, distance, length and date; each
// can be watched, exported to a video or deleted (after a confirmation). Files the game cannot
// play are listed with the reason and offer nothing: the game never deletes them.
//
// A service of the player's game, before the UI's hit-testing: after every scene load it finds
// the freshly built list ("GUIReplays") and the buttons that open it. Watching and exporting
// need the game to stand still, so they are handed to whoever drives the frames (TakeRequest).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Service.h"
#include "replay/Replay.h"

namespace platform {
class GameObject;
}
namespace scene {
struct ReplayListView;
}

namespace replay {

class ReplayMenu final : public platform::Service {
public:
    // `store`: the player's replay folder (none: the list stays empty).
    explicit ReplayMenu(std::optional<ReplayStore> store) : store_(std::move(store)) {}

    void FrameBegin(platform::Host& host) override;

    struct Request {
        enum Kind { None, Watch, Export } kind = None;
        std::filesystem::path file;
    };
    // What the player asked for since the last call, once.
    Request TakeRequest();

    // The export's progress box: its title, `done` from 0 to 1 and a line under the bar.
    // Finished, its button closes it instead of cancelling.
    void ShowExport(const std::string& title, double done, const std::string& text, bool finished);
    // While an export runs the game does not tick: the window's input is read here, and true
    // means the player cancelled (the box's button, or Escape).
    bool ExportCancelled(platform::Host& host);
    bool open() const;
    // Rereads the folder (after an export or a run) and shows the page again.
    void Refresh();

    // Pressed by the list's buttons (and by tests).
    void OnButton(const std::string& id);

private:
    void Bind(platform::Host& host);
    void Show(bool show);
    void Fill();
    const scene::ReplayListView* view() const;
    const ReplayStore::Entry* Row(int i) const;

    std::optional<ReplayStore> store_;
    std::vector<ReplayStore::Entry> entries_;
    platform::Ref<platform::GameObject> root_;  // the list of the loaded scene
    const scene::ReplayListView* view_ = nullptr;
    int page_ = 0;
    int confirming_ = -1;  // the entry asked to be deleted
    Request request_;
};

// "12 m" for a run's distance in world units (a cell, 64 units, is a metre).
std::string FormatDistance(double distance);
// "30 Dec 11:20" of milliseconds since the epoch, in local time.
std::string FormatDate(long long ms);

}  // namespace replay
