#pragma once
// The daily run in the player's game: the DAILY button on the title (shown when a server
// address is set), the day's seed and song asked of the server (or picked here when it cannot
// be reached, and said so), the game-over panel of a daily run (SUBMIT, PLAY AGAIN, BOARD,
// BACK), the name asked once, the submission queue and its sender, the day's board with WATCH
// on every row, and the server's address in Settings.
//
// A service of the player's game, before the UI's hit-testing: after every scene load it finds
// the freshly built screens. A daily run and a watched run need the game to stand still, so
// they are handed to whoever drives the frames (TakeRequest); the daily run's end comes back
// through RunOver.

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "daily/DailyDay.h"
#include "daily/SubmitQueue.h"
#include "platform/core/Object.h"
#include "platform/core/Service.h"
#include "platform/net/HttpClient.h"
#include "replay/Replay.h"

namespace platform {
class GameObject;
class Prefs;
}  // namespace platform
namespace scene {
struct DailyView;
}

namespace daily {

// Preference keys.
inline constexpr const char* kServerKey = "daily_server";
inline constexpr const char* kNameKey = "daily_name";
inline constexpr const char* kInstallKey = "daily_install";

// Checks `text` and stores it as the server's address (empty text forgets the address). Empty
// on success; else one line, and nothing stored.
std::string SetServer(platform::Prefs& prefs, const std::string& text);

class DailyMenu final : public platform::Service {
public:
    struct Config {
        std::filesystem::path queueFolder;      // the submissions waiting to be sent
        std::vector<std::string> builtInSongs;  // the day's song is one of these
        platform::net::HttpSettings http;
    };
    explicit DailyMenu(Config config);
    ~DailyMenu() override;

    void FrameBegin(platform::Host& host) override;

    struct Request {
        enum Kind { None, Play, Watch } kind = None;
        DailyPick pick;         // Play
        replay::Replay replay;  // Watch
    };
    Request TakeRequest();
    // The daily run reached its game over (`run`: its replay) or was left.
    void RunOver(const DailyPick& pick, const replay::Replay& run);
    void RunLeft();
    // The game stops: answers on their way (a submission) are waited for a moment; what is not
    // sent by then stays in the queue for the next start.
    void Finish();

    // Pressed by the screens' buttons (and by tests).
    void OnButton(const std::string& id);
    // The entry's text (tests type through it as the window would).
    void Type(const std::string& text);

    std::optional<platform::net::Url> server() const;
    platform::net::HttpClient& http() { return *http_; }
    const SubmitQueue& queue() const { return queue_; }
    // What the game-over panel and the board say now (tests).
    std::string overStatus() const;
    std::string boardStatus() const;

private:
    enum class Entry { None, Name, Server };
    void Bind(platform::Host& host);
    void ReadKeys(platform::Host& host);
    void StartDaily();
    void ShowOver();
    void ShowSubmit(bool show);
    void OpenEntry(Entry kind);
    void ConfirmEntry();
    void Submit();
    void OpenBoard();
    void FillBoard();
    void WatchRow(int i);
    void SetOverStatus(const std::string& s);
    void SetBoardStatus(const std::string& s);
    void FlushQueue();

    Config config_;
    SubmitQueue queue_;
    std::unique_ptr<platform::net::HttpClient> http_;
    std::unique_ptr<SubmitSender> sender_;
    platform::Host* host_ = nullptr;
    platform::Ref<platform::GameObject> root_;  // the screens of the loaded scene
    const scene::DailyView* view_ = nullptr;
    Request request_;
    bool fetching_ = false;
    std::string note_;                 // said on the next game-over panel (the server was not reached)
    std::deque<std::string> notices_;  // runs the server refused for good, each shown once
    DailyPick pick_;
    std::optional<replay::Replay> run_;
    bool submitted_ = false;
    std::string overStatus_, boardStatus_;
    Entry entry_ = Entry::None;
    std::string typed_, entryHint_;
    nlohmann::json rows_ = nlohmann::json::array();
    int page_ = 0;
    bool boardLoading_ = false;
};

}  // namespace daily
