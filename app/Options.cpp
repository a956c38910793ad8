/*
 * Turns the command line into a filled Options value, or into an exit code when help was asked for
 * or something is refused. CLI11 does the splitting, the help text and the checks on fixed word
 * lists; numbers and compound values such as ID@T or WxH arrive as text and are parsed by hand
 * once cli.parse has returned. One table of ranges feeds both the help text and the refusals, so
 * the two cannot disagree. Checks across options come last, when each value is known. The first
 * problem found ends the parse with one line on standard error and code 2.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <iostream>

#include "platform/core/Input.h"
#include "platform/input/Keys.h"
#ifndef __EMSCRIPTEN__
#include "platform/net/HttpClient.h"
#endif

namespace app {

// Ranges are inclusive at both ends. The rows for --touch-at, --click, --key-at and --window do
// not describe the whole argument but the number inside it: the tick in ID@T, or each side in WxH.
const std::vector<NumericOption>& NumericOptions() {
    static const std::vector<NumericOption> table{
        {"--frames", 0, kMaxFrame},        {"--fps", 1, 1000},           {"--seed", 0, UINT32_MAX},
        {"--screenshot-at", 0, kMaxFrame}, {"--touch-at", 0, kMaxFrame}, {"--click", 0, kMaxFrame},
        {"--key-at", 0, kMaxFrame},        {"--window", 64, 4096},  // each side, in pixels (a replay holds no
                                                                    // larger frame)
    };
    return table;
}

namespace {

// Looks a row up by its exact name, dashes included. A name without a row is a programming
// mistake, not a user's, so it throws instead of returning an error line; an option registered
// through AddNumber needs its row first, or each call of ParseOptions throws.
const NumericOption& Range(const std::string& name) {
    for (const NumericOption& o : NumericOptions())
        if (name == o.name) return o;
    throw std::logic_error("numeric option " + name + " has no range in NumericOptions()");
}

std::string RangeText(const NumericOption& r) {
    return std::to_string(r.min) + " to " + std::to_string(r.max);
}

// Empty when `text` is a whole number in the option's range, else the line that says why not.
std::string ParseNumber(const NumericOption& r, const std::string& text, long long& out) {
    // from_chars takes no leading blank or plus sign, and p == end refuses leftovers, so "12x", "
    // 12" and an empty text all fail. For --fps, "0" parses but lies below 1 and gives: --fps "0":
    // expected a whole number from 1 to 1000. On a range failure `out` already holds the refused
    // number, so callers may use it only when the returned text is empty.
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    if (ec == std::errc() && p == end && out >= r.min && out <= r.max) return {};
    // Keeps the error to a readable line: of a 50-digit argument the first 40 characters and "..."
    // are shown.
    std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
    return std::string(r.name) + " \"" + shown + "\": expected a whole number from " + RangeText(r);
}

// A numeric option is taken as text and checked against its range after parsing, so that
// every one of them is refused the same way.
struct Numbers {
    // One registered number between parsing and checking: CLI11 fills `text`, and `store` later
    // writes the converted value to the caller's variable.
    struct Pending {
        std::string name, text;
        std::function<void(long long)> store;
        CLI::Option* option = nullptr;
    };
    // CLI11 keeps a reference to each entry's text, so entries must not move when the vector
    // grows; holding them by pointer keeps their addresses fixed. This object must also live until
    // cli.parse and Check are done.
    std::vector<std::unique_ptr<Pending>> pending;

    // `target` is captured by reference and written only by Check, so it must still exist then.
    // The cast to T loses nothing as long as the option's range fits T: the seed, for example,
    // stops at UINT32_MAX.
    template <class T>
    void AddNumber(CLI::App& cli, const char* name, T& target, const std::string& help) {
        const NumericOption& r = Range(name);
        auto& p = *pending.emplace_back(
            new Pending{name, {}, [&target](long long v) { target = static_cast<T>(v); }});
        p.option = cli.add_option(name, p.text, help + " (" + RangeText(r) + ")");
    }
    // Call after cli.parse. An option not given is skipped and its target keeps its default.
    // Entries before a failing one have already been stored, which does no harm because
    // ParseOptions then returns no options.
    std::string Check() {
        for (auto& p : pending) {
            if (p->option->count() == 0) continue;
            long long v = 0;
            if (std::string why = ParseNumber(Range(p->name), p->text, v); !why.empty()) return why;
            p->store(v);
        }
        return {};
    }
};

// "load=P,show=P,nofill=P,seed=N", any subset in any order; empty when it parses.
std::string ParseAdFaults(const std::string& text, Options::AdFaults& out) {
    const std::string expect =
        "expected load=P,show=P,nofill=P,seed=N with rates from 0 to 1 and a seed from 0 to 4294967295";
    size_t start = 0;
    // The bound includes text.size() so that a trailing comma is noticed: "load=0.1," starts a
    // last, empty item, which has no '=' and is refused. A key given twice keeps its later value.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t eq = item.find('=');
        if (eq == std::string::npos) return expect;
        std::string key = item.substr(0, eq), value = item.substr(eq + 1);
        const char* end = value.data() + value.size();
        if (key == "seed") {
            uint32_t seed = 0;
            // Reading into a uint32_t makes from_chars itself refuse 4294967296 and negative
            // numbers.
            auto [p, ec] = std::from_chars(value.data(), end, seed);
            if (ec != std::errc() || p != end || value.empty()) return expect;
            out.seed = seed;
        } else if (key == "load" || key == "show" || key == "nofill") {
            char* stop = nullptr;
            float rate = std::strtof(value.c_str(), &stop);
            // An empty value needs its own test: strtof would stop at once, at the end of the
            // text, and pass as rate 0. The range is written as a negated "inside" test so that
            // NaN, which fails both comparisons, is refused too.
            if (value.empty() || stop != value.c_str() + value.size() || !(rate >= 0 && rate <= 1))
                return expect;
            (key == "load" ? out.load : key == "show" ? out.show : out.nofill) = rate;
        } else {
            return expect;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return {};
}

}  // namespace

// --no-prefs wins over everything, even a --prefs file. Otherwise a named file may be written in
// any run, and the default file only when the bot is not playing. It reads o.autoplay, which
// ParseOptions sets after parsing, so it needs finished options.
bool MayWritePlayerData(const Options& o) {
    if (o.prefsInMemory) return false;
    return o.prefs.empty() ? !(o.demo || o.autoplay) : true;
}

ParseResult ParseOptions(int argc, const char* const* argv) {
    Options o;
    Numbers numbers;
    CLI::App cli{"Ticles: one-touch arcade. Balls run right; a touch makes them all jump.", "ticles"};
    cli.add_flag("--headless", o.headless, "Run without a window or sound device, on the virtual clock");
    cli.add_flag("--demo", o.demo,
                 "Headless demo: the bot plays a minute (3600 ticks, or --frames), then a summary");
    CLI::Option* autoplay =
        cli.add_option(
               "--autoplay", o.autoplayMode,
               "Let the bot play (touches, title, continue offer, retry); --autoplay=novice plays like a "
               "person: slower reactions and some missed jumps")
            ->expected(0, 1)
            ->check(CLI::IsMember({"expert", "novice"}));
    numbers.AddNumber(cli, "--frames", o.frames,
                      "Simulation ticks to run, then exit; the game runs 60 ticks per second of game time "
                      "whatever the display does (36000: ten minutes)");
    numbers.AddNumber(cli, "--fps", o.fps,
                      "Display frames per second: the emulated display headless (which ticks are drawn), the "
                      "target rate of a window without vsync; the game plays the same at any rate");
    numbers.AddNumber(cli, "--seed", o.seed, "Seed of the random generator");
    cli.add_option("--prefs", o.prefs,
                   "Preference file (default: $XDG_DATA_HOME/ticles/prefs.json; --demo and --autoplay keep "
                   "defaults in memory and write no file unless this is given)");
    cli.add_flag("--no-prefs", o.prefsInMemory, "Keep preferences in memory only");
    cli.add_option("--dump-state", o.dumpState, "Write the final state as one JSON object to FILE");
    cli.add_option("--trace", o.trace, "Write the run's events as JSON Lines to FILE");
    std::vector<std::string> touches;
    cli.add_option("--touch-at", touches,
                   "Press the pointer on these ticks (1/60 s of game time each): T,T,... (repeatable)");
    std::vector<std::string> clicks;
    cli.add_option("--click", clicks, "Click the visible UI button ID on tick T: ID@T (repeatable)");
    std::vector<std::string> keyEvents;
    cli.add_option("--key-at", keyEvents,
                   "Press a key on tick T: T:KEY with an SDL key name (Space, Return, Escape, Up, W), "
                   "pad:A|B|Start|Up|Down|Left|Right, or focus-lost (repeatable)");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of a frame to FILE");
    numbers.AddNumber(cli, "--screenshot-at", o.screenshotAt,
                      "Tick whose drawing the screenshot shows (default: the last)");
    cli.add_option("--music", o.music, "Folder with the player's own music files");
    cli.add_option("--scene", o.scene, "Scene to load: game, or showcase (every kind of drawing)")
        ->check(CLI::IsMember({"game", "showcase"}));
    cli.add_option("--play-song", o.playSong,
                   "Play this sound file from the first frame and report its position");
    cli.add_option("--audio-out", o.audioOut,
                   "Write everything the mixer produces to a WAV file (headless runs)");
    cli.add_option("--frames-out", o.framesOut,
                   "Write every frame as raw RGBA to FILE, - for standard output (headless runs)");
    cli.add_option("--video", o.video,
                   "Write a WebM video of the run (VP9 and Opus) to FILE (headless runs; with --replay, the "
                   "replayed run from its first touch)");
    cli.add_flag("--quiet", o.quiet, "Print only warnings and errors");
    cli.add_option("--record", o.record, "Write this session's replay to FILE");
    cli.add_option("--replay", o.replay, "Play the replay FILE (in a window, or with --headless)");
    std::string window;
    CLI::Option* windowOption =
        cli.add_option("--window", window, "Window or frame size in pixels: WxH (default 1280x720)");
    cli.add_option("--ads", o.ads, "Adverts: sim (the simulated ad network, default) or off")
        ->check(CLI::IsMember({"off", "sim"}));
    cli.add_option("--renderer", o.renderer,
                   "Who draws the window: auto (the GPU, or our software renderer where OpenGL is itself "
                   "software, such as llvmpipe), gpu, or software")
        ->check(CLI::IsMember({"auto", "gpu", "software"}));
#ifndef __EMSCRIPTEN__
    cli.add_option(
        "--server", o.server,
        "The daily run's server, http:// or https:// (kept in the preferences; the title shows DAILY)");
#endif
    std::string faults;
    cli.add_option("--ads-faults", faults,
                   "Faults of the simulated ad network: load=P,show=P,nofill=P,seed=N (rates 0..1)");

    // CallForHelp derives from ParseError, so it has to be caught first; the other way round,
    // --help would print an error and return 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::cerr << "ticles: " << e.what() << " (see ticles --help)\n";
        return {std::nullopt, 2};
    }

    auto fail = [](const std::string& msg) {
        std::cerr << "ticles: " << msg << " (see ticles --help)\n";
        return ParseResult{std::nullopt, 2};
    };
    if (std::string why = numbers.Check(); !why.empty()) return fail(why);
    const NumericOption& frame = Range("--touch-at");
    for (const std::string& list : touches) {
        size_t start = 0;
        // Splits by hand and checks each piece: "10,20" adds ticks 10 and 20, while "5,,9" fails
        // on its empty middle piece. The message quotes the whole list, not the piece.
        for (;;) {
            size_t comma = list.find(',', start);
            std::string item =
                list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            long long f = 0;
            if (!ParseNumber(frame, item, f).empty())
                return fail("--touch-at \"" + list + "\": expected frame numbers from " + RangeText(frame) +
                            " separated by commas");
            o.touchAt.push_back(f);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    for (const std::string& c : clicks) {
        // The last '@' separates, so an ID may contain one itself: "a@b@5" clicks "a@b" on tick 5.
        // An empty ID (at == 0) or an empty tick is refused.
        size_t at = c.rfind('@');
        long long f = 0;
        if (at == std::string::npos || at == 0 || !ParseNumber(Range("--click"), c.substr(at + 1), f).empty())
            return fail("--click \"" + c + "\": expected ID@FRAME with a frame from " +
                        RangeText(Range("--click")));
        o.clicks.emplace_back(c.substr(0, at), f);
    }
    for (const std::string& k : keyEvents) {
        // The first colon separates, because pad names contain another: "120:pad:A" is tick 120
        // and "pad:A".
        size_t colon = k.find(':');
        Options::KeyEvent e;
        std::string what = colon == std::string::npos ? "" : k.substr(colon + 1);
        if (colon == std::string::npos ||
            !ParseNumber(Range("--key-at"), k.substr(0, colon), e.frame).empty() || what.empty())
            return fail("--key-at \"" + k + "\": expected FRAME:KEY with a frame from " +
                        RangeText(Range("--key-at")));
        static const std::pair<const char*, platform::PadButton> pads[] = {
            {"pad:A", platform::PadButton::A},
            {"pad:B", platform::PadButton::B},
            {"pad:Start", platform::PadButton::Start},
            {"pad:Up", platform::PadButton::DpadUp},
            {"pad:Down", platform::PadButton::DpadDown},
            {"pad:Left", platform::PadButton::DpadLeft},
            {"pad:Right", platform::PadButton::DpadRight}};
        // Pad names are tried before key names and must match exactly. A pad value still negative
        // afterwards means none matched, and only then is the text looked up as a key; Run tells
        // the events apart in the same way.
        for (const auto& [name, button] : pads)
            if (what == name) e.pad = static_cast<int>(button);
        if (what == "focus-lost") {
            e.focusLost = true;
        } else if (e.pad < 0 && (e.key = platform::KeyFromName(what)) == platform::Key::Unknown) {
            return fail("--key-at \"" + k + "\": \"" + what + "\" is no key name, pad button or focus-lost");
        }
        o.keys.push_back(e);
    }
    if (windowOption->count() > 0) {
        // "1280x720" splits at the first 'x' into 1280 and 720; in "640x480x2" the height would be
        // "480x2", which is refused. Width and height are stored only once both have passed.
        size_t x = window.find('x');
        long long w = 0, h = 0;
        if (x == std::string::npos || !ParseNumber(Range("--window"), window.substr(0, x), w).empty() ||
            !ParseNumber(Range("--window"), window.substr(x + 1), h).empty())
            return fail("--window \"" + window + "\": expected WIDTHxHEIGHT, each from " +
                        RangeText(Range("--window")));
        o.width = static_cast<int>(w);
        o.height = static_cast<int>(h);
    }
    // The count, not the text, says whether the bot plays, since a bare --autoplay carries no
    // mode; it then gets "expert".
    o.autoplay = autoplay->count() > 0;
    if (o.autoplay && o.autoplayMode.empty()) o.autoplayMode = "expert";
    if (!faults.empty()) {
        std::string error = ParseAdFaults(faults, o.adsFaults);
        if (!error.empty()) return fail("--ads-faults \"" + faults + "\": " + error);
    }
#ifndef __EMSCRIPTEN__
    if (platform::net::Url url; !o.server.empty())
        if (std::string why = platform::net::ParseUrl(o.server, url); !why.empty())
            return fail("--server: " + why);
#endif
    if (o.screenshotAt >= 0 && o.screenshot.empty()) return fail("--screenshot-at needs --screenshot FILE");
    if (!o.replay.empty()) {
        // A replay brings its own input, seed and settings.
        const char* own[] = {"--touch-at",   "--click", "--key-at", "--autoplay", "--demo",
                             "--record",     "--seed",  "--fps",    "--window",   "--ads",
                             "--ads-faults", "--music", "--prefs",  "--no-prefs", "--scene"};
        // Counts what was typed instead of comparing values, so even an option given its default
        // value is refused. Each name in the list must be registered above, as CLI11's count
        // throws for an unknown one.
        for (const char* name : own)
            if (cli.count(name) > 0) return fail(std::string(name) + " cannot be combined with --replay");
    }
    // Frames for a stream or a video are drawn offscreen, on the virtual clock.
    if (o.demo || !o.video.empty() || !o.framesOut.empty()) o.headless = true;
    return {o, 0};
}

}  // namespace app
