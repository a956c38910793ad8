#pragma once
// A typical frame at 1280 x 720: what a busy stretch of the game puts on screen. 300 sprites
// (background, block cells, ticles, balls, spikes, goal lines), 20 trails, 10 textured path
// lines, 200 particles and 5 text labels. The render benchmark times it and the golden-image
// test compares it with a reference picture, so both look at the same frame.

#include "platform/core/Host.h"
#include "platform/render/Image.h"

namespace bench {

// Which parts of the frame to build; the full frame is the target, the parts show where its
// time goes.
enum Part {
    kBackground = 1,
    kBlocks = 2,
    kTicles = 4,
    kTrails = 8,
    kLines = 16,
    kParticles = 32,
    kText = 64
};
constexpr int kFullFrame = 0xff;

// Adds the frame's objects to the host's scene (its camera included). Art::Prepare must have run.
void BuildTypicalFrame(platform::Host& host, int mask = kFullFrame);

// Gives `host` (a fresh one) an offscreen 1280 x 720 renderer and runs `frames` frames of the
// full scene (trails and emitters fill up in the first 90); the renderer's drawList() is then
// the frame's.
void RunTypicalFrame(platform::Host& host, int frames = 90);

// The last frame drawn after RunTypicalFrame on a fresh host.
platform::Image RenderTypicalFrame(int frames = 90);

}  // namespace bench
