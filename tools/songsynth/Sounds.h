#pragma once
// The game's sound effects: collect, hop, split, death, goal1..goal4, shield_down, warp, laser,
// powerup, continue, click, tick and newbest.

#include <string>
#include <vector>

#include "tools/songsynth/Synth.h"

namespace songsynth {

struct SoundEffect {
    std::string name;  // file name without extension
    int channels = 1;  // 1: written as mono (the left channel), 2: stereo
    StereoBuffer audio;
};

std::vector<SoundEffect> RenderSoundEffects();

}  // namespace songsynth
