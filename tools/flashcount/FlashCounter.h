#pragma once
// Counts general flashes in a sequence of frames by the WCAG 2.3.1 definition: a flash is a
// pair of opposing changes in relative luminance of 10% or more of the maximum, where the
// darker state is below 0.80, over a combined area of a quarter of the screen or more.
//
// Each pixel keeps the darkest and brightest luminance it has had since its last change and
// makes a change (up or down) when it has moved far enough from that extreme, so a fade over
// several frames counts as one change, like a cut. The screen makes a change when the pixels
// that changed the same way at about the same time (within a tenth of a second, and since the
// screen's last change) cover the area: a scrolling world changes every pixel sooner or later,
// which is no flash. A screen change only counts against the opposite one before it (two
// brightenings in a row are not a flash).
// A flash is two screen changes; flashes per second are half the changes in a window of one
// second.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools {

// sRGB relative luminance of an 8-bit colour: linearised channels weighted 0.2126, 0.7152,
// 0.0722 (the sRGB transfer function with its 0.04045 threshold).
float RelativeLuminance(uint8_t r, uint8_t g, uint8_t b);

struct FlashSettings {
    int fps = 60;
    float minChange = 0.10f;  // of the maximum relative luminance, 1
    float darkBelow = 0.80f;  // the darker state of a change must be below this
    float minArea = 0.25f;    // of the screen's pixels
    int together = 6;         // frames within which pixel changes count as one (a tenth of a second)
};

class FlashCounter {
public:
    FlashCounter(int width, int height, FlashSettings settings = {});

    // One frame of width * height RGBA pixels, row by row (alpha ignored).
    void AddFrame(const uint8_t* rgba);
    // One frame given as relative luminance per pixel.
    void AddLuminance(const float* luminance);

    long long frames() const { return frames_; }
    // The frame of each screen change, in order.
    const std::vector<long long>& changes() const { return changes_; }
    double flashes() const { return changes_.size() / 2.0; }
    // The most flashes in any window of `fps` consecutive frames.
    double MaxFlashesInAnySecond() const;
    // The flashes in each whole second of the run (frames 0..fps-1, fps..2fps-1, ...).
    std::vector<double> FlashesPerSecond() const;

private:
    void BeginFrame();
    void Step(size_t pixel, float luminance, int32_t frame);
    void EndFrame();

    FlashSettings s_;
    size_t pixels_;
    // Per pixel since its last change: the darkest and brightest luminance, the direction of
    // that change (0 none yet) and its frame (-1 none).
    std::vector<float> lo_, hi_;
    std::vector<int8_t> dir_;
    std::vector<int32_t> changedAt_;
    std::vector<uint8_t> last_;  // the previous RGBA frame
    long long frames_ = 0;
    // The screen: the direction and frame of its last change, and how many pixels have changed
    // up and down since then in each of the last `together` frames (ring by frame; a pixel
    // counts once, for its latest change).
    int screenDir_ = 0;
    long long screenAt_ = -1;
    std::vector<size_t> up_, down_;
    std::vector<long long> changes_;
};

}  // namespace tools
