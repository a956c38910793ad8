#pragma once
// A replay: everything a headless game needs to play a session again tick for tick — the seed,
// the settings the run reads (the preference values: selections, unlocks, lives, coins, best),
// the song and a hash of its audio, and the pointer by tick. The game is deterministic from
// those, so the replay carries no positions of heroes or hazards.
//
// The file is JSON:
//   {"format": 1, "game": "0.1", "seed": 7, "fps": 60, "width": 1280, "height": 720,
//    "ads": "sim", "ads_faults": {...}, "music": "", "prefs": {"lives": 2, ...},
//    "song": {"name": "...", "hash": "fnv1a64:..."}, "score": 12, "ticks": 2400,
//    "run_start": 310, "written_at": 1767081600000,
//    "input": [[tick, bits, x, y], ...], "clicks": [[tick, "btn-id"], ...]}
// `input` holds one entry for each tick on which the pointer went down or up, or on which its
// held state or position changed (bits: 1 pressed, 2 held, 4 released); between entries the
// pointer keeps its last held state and position. `ticks` is the number of ticks to play.
// `run_start` is the tick at which the run (the last scene load before the end) began.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace replay {

inline constexpr int kReplayFormat = 1;
// The game's version; a replay from another version is refused (its simulation may differ).
const std::string& GameVersion();

struct ReplayInput {
    long long tick = 0;
    int bits = 0;  // 1 pressed, 2 held, 4 released
    float x = 0, y = 0;
    bool operator==(const ReplayInput&) const = default;
};

// A key, pad button or focus event of a tick: what the game's own input reads besides the
// pointer (keys touch, pause, mute and move the focus).
struct ReplayKey {
    enum Kind { Down = 0, Up = 1, Pad = 2, FocusLost = 3 };
    long long tick = 0;
    int kind = Down;
    int code = 0;  // the key code or pad button; 0 for a focus loss
    bool operator==(const ReplayKey&) const = default;
};

struct Replay {
    int format = kReplayFormat;
    std::string game = GameVersion();
    uint32_t seed = 1;
    int fps = 60;  // simulation ticks per second
    int width = 1280, height = 720;
    std::string ads = "off";
    nlohmann::json adsFaults = nlohmann::json::object();  // load, show, nofill, seed
    std::string music;                                    // the --music folder, if any
    nlohmann::json prefs = nlohmann::json::object();      // every preference value at start
    std::string songName;
    std::string songHash;
    int score = 0;
    double distance = 0;  // how far the run went
    long long ticks = 0;
    long long runStart = 0;
    long long writtenAt = 0;  // milliseconds since the epoch: the newest file is "the last run"
    std::vector<ReplayInput> input;
    std::vector<std::pair<long long, std::string>> clicks;
    std::vector<ReplayKey> keys;

    nlohmann::json ToJson() const;
    // Empty when `j` is a well-formed replay; else one line that says what is wrong.
    static std::string FromJson(const nlohmann::json& j, Replay& out);
};

// Reads and checks a replay file. Empty on success; else one line naming the file.
std::string LoadReplay(const std::filesystem::path& file, Replay& out);
// Writes atomically (temporary file in the same folder, flushed, renamed). False and one
// logged line when it cannot.
bool SaveReplay(const std::filesystem::path& file, const Replay& replay);

// "fnv1a64:<16 hex digits>" of the file's bytes; empty when it cannot be read.
std::string HashFile(const std::filesystem::path& file);

// The replay folder: every run gets a file; the ten best by score and the newest are kept.
class ReplayStore {
public:
    static constexpr int kKeepBest = 10;

    explicit ReplayStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // $XDG_DATA_HOME/ticles/replays (or ~/.local/share/ticles/replays); empty when there is
    // neither a data folder nor a temporary one.
    static std::filesystem::path DefaultFolder();
    const std::filesystem::path& folder() const { return folder_; }

    // A new file name for a run; unique within the folder.
    std::filesystem::path NewFile() const;
    // Saves the replay to `file` (one of NewFile's names), then prunes the folder.
    bool Save(const std::filesystem::path& file, const Replay& replay);
    // The replays in the folder, best score first. A file that cannot be read or is not a
    // replay is skipped with one warning line.
    struct Entry {
        std::filesystem::path file;
        int score = 0;
        double distance = 0;
        long long ticks = 0;  // the run's length
        std::string song;
        long long writtenAt = 0;
        std::string error;  // not empty: "cannot be played here" with the reason
    };
    std::vector<Entry> List() const;
    // Removes `file` when it is a replay this game wrote into this folder (one it can play);
    // false, and nothing removed, otherwise.
    bool Remove(const std::filesystem::path& file) const;
    // Removes every replay but the kKeepBest best and the newest.
    void Prune() const;

private:
    std::filesystem::path folder_;
};

}  // namespace replay
