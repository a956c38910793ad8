#pragma once
// A replay: one run of the game, with everything a headless game needs to play it again tick
// for tick — the seed, the settings the session read (the preference values: selections,
// unlocks, lives, coins, best; the advert settings), the song and a hash of its audio, and the
// input by tick from the session's start to the run's game over. The game is deterministic
// from those, so the replay carries no positions of heroes or hazards. The ticks before the
// run (the title screen, earlier runs of the session) are played too, undrawn: they make the
// state the run starts from.
//
// The file is JSON, the header first and the lists last, so that a list of replays reads only
// the first few hundred bytes of each:
//   {"format": 2, "game": "0.1", "seed": 7, "fps": 60, "width": 1280, "height": 720,
//    "ads": "sim", "ads_faults": {...}, "ads_config": {...}, "music": "", "prefs": {...},
//    "song": {"name": "...", "hash": "fnv1a64:..."}, "score": 12, "distance": 5120.5,
//    "ticks": 2400, "run_start": 310, "first_touch": 400, "length": 2000,
//    "written_at": 1767081600000,
//    "input": [[tick, bits, x, y], ...], "clicks": [[tick, "btn-id"], ...],
//    "keys": [[tick, kind, code], ...], "ad_events": [[tick, "kind", "event"], ...]}
// `input` holds one entry for each tick on which the pointer went down or up, or on which its
// held state or position changed (bits: 1 pressed, 2 held, 4 released); between entries the
// pointer keeps its last held state and position. `ticks` is the number of ticks to play (up
// to and including the run's game over). `run_start` is the tick of the scene load that began
// the run, `first_touch` the tick of its first touch (-1: none yet), `length` the run's ticks
// from its first touch to its end. `ad_events` is what each advert did (loaded, shown, closed,
// reward earned, failed), as the recording saw it; a playback that sees otherwise says so.
// Format 1 (a whole session up to the end of its run, no distance, length or advert settings)
// still loads.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace replay {

inline constexpr int kReplayFormat = 2;
inline constexpr int kOldestReplayFormat = 1;
// The game's version; a replay from another version is refused (its simulation may differ).
const std::string& GameVersion();

// What a replay may hold: more than the game ever writes is refused as not one of ours.
inline constexpr long long kMaxReplayTicks = 24LL * 60 * 60 * 60;  // a day of ticks
inline constexpr int kMaxReplaySide = 4096;                        // frame width and height
inline constexpr int kMaxClicksPerTick = 8;
inline constexpr int kMaxKeysPerTick = 32;
inline constexpr int kMaxAdEventsPerTick = 32;
inline constexpr double kMaxPosition = 1e6;  // pointer positions, in output pixels
inline constexpr std::uintmax_t kMaxReplayBytes = 16u << 20;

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

// One step of an advert as the game saw it: "interstitial" "shown", "rewarded" "reward_earned".
struct ReplayAdEvent {
    long long tick = 0;
    std::string kind;
    std::string event;
    bool operator==(const ReplayAdEvent&) const = default;
};

struct Replay {
    int format = kReplayFormat;
    std::string game = GameVersion();
    uint32_t seed = 1;
    int fps = 60;  // simulation ticks per second
    int width = 1280, height = 720;
    std::string ads = "off";
    nlohmann::json adsFaults = nlohmann::json::object();  // load, show, nofill, seed
    nlohmann::json adsConfig = nlohmann::json::object();  // the advert settings played with
    std::string music;                                    // the --music folder, if any
    nlohmann::json prefs = nlohmann::json::object();      // every preference value at start
    std::string songName;
    std::string songHash;
    int score = 0;
    double distance = 0;        // how far the leading ball got, in world units
    long long ticks = 0;        // ticks to play, from the session's first
    long long runStart = 0;     // the scene load that began the run
    long long firstTouch = -1;  // the run's first touch; -1 when it had none
    long long length = 0;       // the run's ticks from its first touch to its end
    long long writtenAt = 0;    // milliseconds since the epoch: the newest file is "the last run"
    std::vector<ReplayInput> input;
    std::vector<std::pair<long long, std::string>> clicks;
    std::vector<ReplayKey> keys;
    std::vector<ReplayAdEvent> adEvents;

    // The file's text: the header's fields in the order above, then the lists.
    std::string ToText() const;
    // Empty when `j` is a well-formed replay; else one line that says what is wrong. With
    // `headerOnly`, the lists are neither needed nor read.
    static std::string FromJson(const nlohmann::json& j, Replay& out, bool headerOnly = false);
};

// Reads and checks a replay from text or an open file: empty on success, else one line.
std::string ParseReplay(std::string_view text, Replay& out, bool headerOnly = false);
std::string ParseReplay(std::FILE* file, Replay& out, bool headerOnly = false);
// The folders (and everything below them) that a replay's "music" may name.
std::vector<std::filesystem::path> MusicRoots();

// Reads and checks a replay file. Empty on success; else one line naming the file.
std::string LoadReplay(const std::filesystem::path& file, Replay& out);
// Reads the header only (everything before the lists); the lists of `out` stay empty.
std::string LoadReplayHeader(const std::filesystem::path& file, Replay& out);
// Writes atomically (temporary file in the same folder, flushed, renamed). False when it
// cannot: the reason goes to `why` when given, else to the log as one line.
bool SaveReplay(const std::filesystem::path& file, const Replay& replay, std::string* why = nullptr);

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
    // A replay of the folder as a list shows it. A non-empty `error` means "cannot be played
    // here", with the reason (a broken file, another version's); such files are listed and
    // never deleted.
    struct Entry {
        std::filesystem::path file;
        int score = 0;
        double distance = 0;
        long long ticks = 0;  // the run's length
        std::string song;
        long long writtenAt = 0;
        std::string error;
    };
    // The replays in the folder, best score first (then the newest), those that cannot be
    // played after them. Reads each file's header only.
    std::vector<Entry> List() const;
    // Removes `file` when it is a replay of this folder that this game wrote and can play;
    // false otherwise.
    bool Remove(const std::filesystem::path& file) const;
    // Removes every playable replay but the kKeepBest best and the newest, and temporaries
    // that a killed save left behind.
    void Prune() const;

private:
    std::filesystem::path folder_;
};

}  // namespace replay
