#pragma once
// The command line of the ticles executable.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool demo = false;  // the headless demo that ./play runs without a display
    bool autoplay = false;
    std::string autoplayMode;  // "expert" or "novice" with --autoplay, else empty
    long long frames =
        -1;        // simulation ticks, 60 a second; -1: until the window closes (or the demo's length)
    int fps = 60;  // display frames per second (emulated headless)
    uint32_t seed = 1;
    std::string prefs;  // empty: the default location under the user's data directory
    bool prefsInMemory = false;
    std::string dumpState;
    std::string trace;
    std::vector<long long> touchAt;                         // ticks
    std::vector<std::pair<std::string, long long>> clicks;  // button id and tick
    // --key-at T:NAME: a key (SDL's name: Space, Return, Escape, Up, W, ...), a pad button
    // (pad:A, pad:B, pad:Start, pad:Up, pad:Down, pad:Left, pad:Right) or focus-lost.
    struct KeyEvent {
        long long frame = 0;  // a tick
        int key = 0;          // a key code, or 0
        int pad = -1;         // a platform::PadButton, or -1
        bool focusLost = false;
    };
    std::vector<KeyEvent> keys;
    std::string screenshot;
    long long screenshotAt = -1;  // a tick; -1: the last
    std::string music;
    std::string scene = "game";  // game | showcase
    std::string playSong;        // a sound file played from the first frame (checks the audio engine)
    std::string audioOut;        // WAV file of everything mixed, in pull mode
    std::string framesOut;       // raw RGBA of every frame drawn, headless ("-": standard output)
    std::string video;           // WebM of the run (VP9 and Opus), headless
    bool quiet = false;
    std::string record;  // write this session's replay to FILE
    std::string replay;  // play this replay FILE instead of the player's input
    int width = 1280;    // window (or offscreen frame) size in pixels
    int height = 720;
    std::string ads = "sim";        // off | sim: the simulated ad network
    std::string renderer = "auto";  // auto | gpu | software: who draws a window's frames
    std::string server;             // the daily run's server, stored in the preferences; empty: unchanged
    struct AdFaults {
        float load = 0, show = 0, nofill = 0;  // rates from 0 to 1
        std::optional<uint32_t> seed;          // default: --seed
    } adsFaults;
};

// The highest tick number any option accepts: 193 days at 60 ticks a second, and far enough
// from the limits of a long long that tick arithmetic never wraps.
constexpr long long kMaxFrame = 1'000'000'000;

// Every number the command line accepts, with its range, in one place: an option outside its
// range is refused with the option, the value and this range. A new numeric option gets a line
// here and is registered with AddNumber in Options.cpp.
struct NumericOption {
    const char* name;  // "--frames"; "--touch-at" and "--click" hold frame numbers inside lists
    long long min;
    long long max;
};
const std::vector<NumericOption>& NumericOptions();

struct ParseResult {
    std::optional<Options> options;  // empty: exit with `exitCode` (help printed, or an error)
    int exitCode = 0;
};

// Whether the run may write the player's own data (the preference file, replays). Bot runs
// (--demo, --autoplay) may not unless --prefs names a file: they play on defaults kept in
// memory, so the player's best score, settings and replays stay as the player left them, and a
// bot run is the same on every machine whatever its player has set. --no-prefs writes nothing.
bool MayWritePlayerData(const Options& o);

// Parses argv. Errors print one line to stderr and give exit code 2; --help prints to stdout
// and gives 0.
ParseResult ParseOptions(int argc, const char* const* argv);

}  // namespace app
