#pragma once
// Plays one clip through the mixer in pull mode, frame by frame as the game does, with the
// beat detector on the playing source's object, and collects when each kind of beat fired.

#include <memory>
#include <vector>

#include "game/music/BeatDetection.h"

namespace platform {
class AudioClip;
}

namespace tools {

struct Detections {
    // Song positions (seconds) of the frames in which each detector fired.
    std::vector<double> kick, snare, hat, energy;
    double played = 0;  // seconds of song played
    long long frames = 0;
};

Detections RunDetector(const std::shared_ptr<platform::AudioClip>& clip, int fps = 60,
                       game::BeatDetection::beatmode mode = game::BeatDetection::beatmode::Both);

}  // namespace tools
