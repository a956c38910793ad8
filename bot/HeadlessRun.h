#pragma once
// A headless game with the autoplay bot playing, set up as the executable sets it up, for the
// tests, the soak test and the benchmarks.

#include <memory>

#include "bot/AutoplayBot.h"
#include "platform/core/Host.h"
#include "scene/AdsObjects.h"

namespace platform {
class ScriptedInput;
}

namespace bot {

class HeadlessRun {
public:
    // `ads`: the simulated ad network and its faults (default: no ads).
    explicit HeadlessRun(uint32_t seed, bool traceInMemory = false, BotSettings bot = {}, scene::AdsSetup ads = {});
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    void Frames(long long n);
    platform::Host& host() { return *host_; }
    AutoplayBot& bot() { return bot_; }

private:
    std::unique_ptr<platform::Host> host_;
    AutoplayBot bot_;
};

}  // namespace bot
