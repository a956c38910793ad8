// flashcount: counts general flashes (WCAG 2.3.1) in a run's frames. It reads raw RGBA frames,
// one after another, from a file or standard input, as `ticles --headless --frames-out -`
// writes them:
//
//   ticles --headless --autoplay --frames 10800 --frames-out - | flashcount
//
// and prints the flashes in all, the most in any one second, and the seconds with more than
// three. --changes lists the frames of the screen's luminance changes (to look at them with
// --screenshot-at), --json writes the figures for scripts.

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/flashcount/FlashCounter.h"

namespace {

// Both numbers must fill their side of the first x: `from_chars` has to stop exactly at the x and
// at the end of the text. "1280x720" gives 1280 and 720, while "1280x", "1280x720p" and
// "1280x720x2" fail. The 8192 limit holds a frame to 256 MiB (8192 * 8192 * 4 bytes). After a
// failure w and h may already be changed, so the caller must not use them.
bool ParseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto [p1, e1] = std::from_chars(text.data(), text.data() + x, w);
    auto [p2, e2] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    return e1 == std::errc() && e2 == std::errc() && p1 == text.data() + x &&
           p2 == text.data() + text.size() && w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

}  // namespace

// Exit codes: 2 for a bad --size, 1 when the input cannot be opened, has no whole frame or the
// JSON cannot be written, 0 otherwise, even when seconds exceed three flashes.
int main(int argc, char** argv) {
    std::string input = "-", size = "1280x720", json;
    int fps = 60;
    bool listChanges = false, perFrame = false;
    CLI::App cli{"Counts WCAG 2.3.1 general flashes in raw RGBA frames", "flashcount"};
    cli.add_option("input", input, "Raw RGBA frames, - for standard input (default)");
    cli.add_option("--size", size, "Frame size WxH (default 1280x720)");
    // fps is a divisor in the counter and in the summary, so it has to be at least 1.
    cli.add_option("--fps", fps, "Frames per second (default 60)")->check(CLI::Range(1, 1000));
    float area = 0.25f;
    // At a share of 0 the counter's test of changed pixels against the area would hold on each
    // frame, and each would count as a screen change.
    cli.add_option("--area", area, "Share of the screen a flash must cover (default 0.25; smaller finds local flashes)")
        ->check(CLI::Range(0.0001, 1.0));
    cli.add_flag("--changes", listChanges, "List the frames of the screen's luminance changes");
    cli.add_flag("--per-frame", perFrame, "Print each frame's mean relative luminance (every 4th pixel)");
    cli.add_option("--json", json, "Write the figures as JSON to FILE");
    CLI11_PARSE(cli, argc, argv);

    int w = 0, h = 0;
    if (!ParseSize(size, w, h)) {
        std::fprintf(stderr, "flashcount: --size \"%s\": expected WIDTHxHEIGHT\n", size.c_str());
        return 2;
    }
    std::FILE* in = input == "-" ? stdin : std::fopen(input.c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "flashcount: cannot read %s\n", input.c_str());
        return 1;
    }
    tools::FlashSettings settings;
    settings.fps = fps;
    settings.minArea = area;
    tools::FlashCounter counter(w, h, settings);
    std::vector<uint8_t> frame(static_cast<size_t>(w) * h * 4);
    size_t got = 0;
    // A short read ends the loop and leaves its byte count in `got`: 0 when the input ended
    // between frames, otherwise the size of the piece left over.
    while ((got = std::fread(frame.data(), 1, frame.size(), in)) == frame.size()) {
        counter.AddFrame(frame.data());
        if (perFrame) {
            double sum = 0;
            size_t n = 0;
            // 16 bytes are four RGBA pixels, so a 1280x720 frame is averaged over 230400 samples.
            for (size_t i = 0; i < frame.size(); i += 16, ++n)
                sum += tools::RelativeLuminance(frame[i], frame[i + 1], frame[i + 2]);
            std::printf(
                "frame %lld: mean luminance %.4f%s\n", counter.frames() - 1, sum / static_cast<double>(n),
                !counter.changes().empty() && counter.changes().back() == counter.frames() - 1 ? ", a change"
                                                                                               : "");
        }
    }
    if (in != stdin) std::fclose(in);
    // A cut last frame only warns: the whole frames before it are still reported.
    if (got != 0)
        std::fprintf(stderr,
                     "flashcount: the input ends inside a frame (%zu of %zu bytes): is --size right?\n", got,
                     frame.size());
    if (counter.frames() == 0) {
        std::fprintf(stderr, "flashcount: no frames in %s\n", input.c_str());
        return 1;
    }

    std::vector<double> perSecond = counter.FlashesPerSecond();
    int over = 0;
    // These are fixed seconds, and exactly 3 flashes is not over. The maximum slides its window
    // instead: four changes late in one second and four early in the next can give 4 flashes there
    // while each fixed second has 2.
    for (double f : perSecond) over += f > 3 ? 1 : 0;
    std::printf(
        "%lld frames (%.1f s): %.1f flashes, at most %.1f in any second, %d of %zu seconds with more than "
        "3\n",
        counter.frames(), counter.frames() / static_cast<double>(fps), counter.flashes(),
        counter.MaxFlashesInAnySecond(), over, perSecond.size());
    if (listChanges) {
        std::printf("changes at frames:");
        for (long long f : counter.changes()) std::printf(" %lld", f);
        std::printf("\n");
    }
    if (!json.empty()) {
        nlohmann::json j{
            {"frames", counter.frames()},   {"fps", fps},
            {"flashes", counter.flashes()}, {"max_in_any_second", counter.MaxFlashesInAnySecond()},
            {"seconds_over_3", over},       {"per_second", perSecond},
            {"changes", counter.changes()}};
        std::ofstream out(json);
        out << j.dump() << "\n";
        if (!out) {
            std::fprintf(stderr, "flashcount: cannot write %s\n", json.c_str());
            return 1;
        }
    }
    return 0;
}
