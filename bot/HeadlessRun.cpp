/*
 * Builds a host with scripted input and the scene, makes the bot that input's frame hook and loads
 * the game scene, so that the frames run afterwards are played by the bot.
 */
#include "bot/HeadlessRun.h"

#include "platform/input/ScriptedInput.h"
#include "scene/GameScene.h"

namespace bot {

namespace {
platform::HostConfig Config(uint32_t seed) {
    platform::HostConfig cfg;
    cfg.seed = seed;
    return cfg;
}
}  // namespace

HeadlessRun::HeadlessRun(uint32_t seed, bool traceInMemory, BotSettings bot, scene::AdsSetup ads)
    : host_(std::make_unique<platform::Host>(Config(seed))), bot_(bot) {
    if (traceInMemory) host_->trace().KeepInMemory(true);
    auto& input = host_->AddService<platform::ScriptedInput>();
    scene::Setup setup;
    setup.headless = true;
    setup.autoplay = true;
    setup.ads = ads;
    scene::Install(*host_, setup);
    bot_.Attach(input);
    host_->scene().LoadScene(scene::kGameSceneIndex);
}

// Runs the frames back to back; zero or a negative count runs none.
void HeadlessRun::Frames(long long n) {
    for (long long i = 0; i < n; ++i) host_->RunFrame();
}

}  // namespace bot
