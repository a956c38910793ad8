#pragma once
// A replay to a WebM file (`ticles --replay FILE --video OUT`, and "VIDEO" in the replay
// list): a game of its own plays the replay from the run's first touch to its end, undrawn
// before it, every tick drawn offscreen and encoded with the game's mix. It runs a slice at a
// time, so the game that asked can keep its window alive in between.

#include <memory>
#include <string>

namespace replay {
class ReplayGame;
struct Replay;
}  // namespace replay

namespace video {

class VideoExport;

class ReplayVideo {
public:
    // Null, with one line in `why`, when the replay cannot be played here or the file cannot
    // be written.
    static std::unique_ptr<ReplayVideo> Start(const replay::Replay& replay, const std::string& file,
                                              std::string& why);
    ~ReplayVideo();  // unfinished: no file is left

    // Plays and encodes ticks for up to `budgetSeconds` of wall time; false once the replay has
    // ended.
    bool Step(double budgetSeconds);
    // 0 to 1: how much of the run is encoded.
    double done() const;
    // Finishes the file; false (one line in the log, no file left) when it could not be written.
    bool Finish();

private:
    // The frames the video holds: every tick from where the watch begins to the end.
    long long Frames() const;
    ReplayVideo() = default;
    std::unique_ptr<replay::ReplayGame> game_;
    std::unique_ptr<VideoExport> export_;
    long long ran_ = 0;
};

}  // namespace video
