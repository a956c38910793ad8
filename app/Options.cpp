#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdlib>
#include <iostream>

namespace app {

namespace {

bool ParseFrame(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= 0;
}

// "load=P,show=P,nofill=P,seed=N", any subset in any order; empty when it parses.
std::string ParseAdFaults(const std::string& text, Options::AdFaults& out) {
    const std::string expect = "expects load=P,show=P,nofill=P,seed=N with rates from 0 to 1";
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t eq = item.find('=');
        if (eq == std::string::npos) return expect;
        std::string key = item.substr(0, eq), value = item.substr(eq + 1);
        const char* end = value.data() + value.size();
        if (key == "seed") {
            uint32_t seed = 0;
            auto [p, ec] = std::from_chars(value.data(), end, seed);
            if (ec != std::errc() || p != end || value.empty()) return expect;
            out.seed = seed;
        } else if (key == "load" || key == "show" || key == "nofill") {
            char* stop = nullptr;
            float rate = std::strtof(value.c_str(), &stop);
            if (value.empty() || stop != value.c_str() + value.size() || !(rate >= 0 && rate <= 1)) return expect;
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

ParseResult ParseOptions(int argc, const char* const* argv) {
    Options o;
    CLI::App cli{"Ticles: one-touch arcade. Balls run right; a touch makes them all jump.", "ticles"};
    cli.add_flag("--headless", o.headless, "Run without a window or sound device, on the virtual clock");
    cli.add_flag("--demo", o.demo, "Headless demo: the bot plays a fixed number of frames, then a summary");
    cli.add_flag("--autoplay", o.autoplay, "Let the bot play (touches, title, continue offer, retry)");
    cli.add_option("--frames", o.frames, "Number of frames to run, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--fps", o.fps, "Frames per second of the virtual clock")->check(CLI::Range(1, 1000));
    cli.add_option("--seed", o.seed, "Seed of the random generator");
    cli.add_option("--prefs", o.prefs, "Preference file (default: $XDG_DATA_HOME/ticles/prefs.json)");
    cli.add_flag("--no-prefs", o.prefsInMemory, "Keep preferences in memory only");
    cli.add_option("--dump-state", o.dumpState, "Write the final state as one JSON object to FILE");
    cli.add_option("--trace", o.trace, "Write the run's events as JSON Lines to FILE");
    std::string touches;
    cli.add_option("--touch-at", touches, "Press the pointer on these frames: F,F,...");
    std::vector<std::string> clicks;
    cli.add_option("--click", clicks, "Deliver UI button ID on frame F: ID@F (repeatable)");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of a frame to FILE");
    cli.add_option("--screenshot-at", o.screenshotAt, "Frame of the screenshot (default: the last)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--music", o.music, "Folder with the player's own music files");
    cli.add_option("--scene", o.scene, "Scene to load: game, or showcase (every kind of drawing)")
        ->check(CLI::IsMember({"game", "showcase"}));
    cli.add_option("--play-song", o.playSong, "Play this sound file from the first frame and report its position");
    cli.add_option("--audio-out", o.audioOut, "Write everything the mixer produces to a WAV file (headless runs)");
    cli.add_flag("--quiet", o.quiet, "Print only warnings and errors");
    cli.add_option("--ads", o.ads, "Adverts: sim (the simulated ad network, default) or off")
        ->check(CLI::IsMember({"off", "sim"}));
    std::string faults;
    cli.add_option("--ads-faults", faults,
                   "Faults of the simulated ad network: load=P,show=P,nofill=P,seed=N (rates 0..1)");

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
    if (!touches.empty()) {
        size_t start = 0;
        while (start <= touches.size()) {
            size_t comma = touches.find(',', start);
            std::string item = touches.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            long long f = 0;
            if (!ParseFrame(item, f)) return fail("--touch-at expects frame numbers separated by commas, got \"" + touches + "\"");
            o.touchAt.push_back(f);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    for (const std::string& c : clicks) {
        size_t at = c.rfind('@');
        long long f = 0;
        if (at == std::string::npos || at == 0 || !ParseFrame(c.substr(at + 1), f))
            return fail("--click expects ID@FRAME, got \"" + c + "\"");
        o.clicks.emplace_back(c.substr(0, at), f);
    }
    if (!faults.empty()) {
        std::string error = ParseAdFaults(faults, o.adsFaults);
        if (!error.empty()) return fail("--ads-faults " + error + ", got \"" + faults + "\"");
    }
    if (o.demo) o.headless = true;
    return {o, 0};
}

}  // namespace app
