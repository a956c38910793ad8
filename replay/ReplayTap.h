#pragma once
// The pointer between the input services and the rest of the frame: the recorder writes down
// what the player's input made of it each tick, the player puts a replay's pointer there
// instead. Both sit after the window's and the script's input and before the ad overlay and
// the UI's hit-testing, so that a replayed tick sees exactly the pointer the recorded one saw.

#include <filesystem>
#include <optional>
#include <string>

#include "replay/Replay.h"
#include "platform/core/Math.h"
#include "platform/core/Service.h"

namespace replay {

class ReplayRecorder final : public platform::Service {
public:
    // `header`: the session's seed and settings (the input is filled in here). `recordFile`:
    // the whole session goes there at every game over and at the end (empty: none). `store`:
    // each run also becomes a file of the player's replay folder (none: no folder).
    ReplayRecorder(Replay header, std::filesystem::path recordFile, std::optional<ReplayStore> store);

    void FrameBegin(platform::Host& host) override;
    void FrameEnd(platform::Host& host) override;
    void SceneUnloading(platform::Host& host) override;

    // Writes what is not written yet (the session so far); called once when the game stops.
    void Finish(platform::Host& host);
    // The session up to the end of the last run lost; empty before the first game over.
    const std::optional<Replay>& lastRun() const { return lastRun_; }

private:
    Replay Snapshot(platform::Host& host, long long ticks) const;
    void Write(const Replay& r);

    Replay replay_;
    std::filesystem::path recordFile_;
    std::optional<ReplayStore> store_;
    std::optional<Replay> lastRun_;
    std::filesystem::path runFile_;  // this run's file in the store, named on its first write
    bool wroteOver_ = false;         // the current game over is written
    bool dirty_ = false;             // ticks ran since the last write
    bool held_ = false;              // last recorded held state and position
    platform::Vec2 position_{};
    std::string songName_, songHash_;  // the song of the current run
};

class ReplayPlayer final : public platform::Service {
public:
    explicit ReplayPlayer(const Replay& replay);

    void FrameBegin(platform::Host& host) override;

private:
    Replay replay_;
    size_t next_ = 0;
    size_t nextKey_ = 0;
    bool held_ = false;
    platform::Vec2 position_{};
};

}  // namespace replay
