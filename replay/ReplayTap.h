#pragma once
// The pointer between the input services and the rest of the frame: the recorder writes down
// what the player's input made of it each tick, the player puts a replay's pointer there
// instead. Both sit after the window's and the script's input and before the ad overlay and
// the UI's hit-testing, so that a replayed tick sees exactly the pointer the recorded one saw.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Service.h"
#include "replay/Replay.h"

namespace replay {

class ReplayRecorder final : public platform::Service {
public:
    // `header`: the session's seed and settings (the input is filled in here). `recordFile`:
    // each run goes there (the first run to FILE, the next to FILE-2 and so on; a session with
    // no run writes FILE at its end; empty: none). `store`: each run also becomes a file of
    // the player's replay folder (none: no folder).
    ReplayRecorder(Replay header, std::filesystem::path recordFile, std::optional<ReplayStore> store);
    ~ReplayRecorder() override;

    void FrameBegin(platform::Host& host) override;
    void FrameEnd(platform::Host& host) override;
    void SceneUnloading(platform::Host& host) override;

    // Writes what is not written yet (the run under way); called once when the game stops.
    void Finish(platform::Host& host);
    // The last run lost, up to its game over; empty before the first game over.
    const std::optional<Replay>& lastRun() const { return lastRun_; }
    // False once a write to the --record file failed (one line said so).
    bool recordWritten() const { return !recordFailed_; }

private:
    Replay Snapshot(long long ticks) const;
    void Write(const Replay& r);
    void WriteRecord(const std::filesystem::path& file, const Replay& r);
    void ResetRun(long long runStart);

    Replay replay_;
    std::filesystem::path recordFile_;
    std::optional<ReplayStore> store_;
    std::optional<Replay> lastRun_;
    platform::Event<>::Token adToken_ = 0;
    bool adsConfigTaken_ = false;
    bool dirty_ = false;  // ticks ran since the last write
    bool held_ = false;   // last recorded held state and position
    platform::Vec2 position_{};
    int recordRuns_ = 0;  // runs written to the --record files so far
    bool recordFailed_ = false;
    // The current run: from its scene load to the next one.
    std::filesystem::path runFile_;        // its file in the store, named on its first write
    std::filesystem::path recordRunFile_;  // its --record file, named on its first write
    bool inRun_ = false;                   // it reached the first touch's wait
    bool wroteOver_ = false;               // the current game over is written
    long long firstTouch_ = -1;
    float startX_ = 0, leadX_ = 0;     // the leading ball at the first touch, and its best
    std::string songName_, songHash_;  // the song of the current run
};

class ReplayPlayer final : public platform::Service {
public:
    explicit ReplayPlayer(const Replay& replay);
    ~ReplayPlayer() override;

    void FrameBegin(platform::Host& host) override;

private:
    void SeeAdEvent(const std::string& kind, const std::string& event);

    Replay replay_;
    size_t next_ = 0;
    size_t nextKey_ = 0;
    bool held_ = false;
    platform::Vec2 position_{};
    platform::Event<>::Token adToken_ = 0;
    size_t nextAd_ = 0;
    bool adsDiffer_ = false;  // said once
};

}  // namespace replay
