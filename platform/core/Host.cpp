/*
 * Advances the simulation one tick at a time and gives the scene, the scheduler and the services
 * their turns in a fixed order. RunTick changes the state, while Draw only calls the services'
 * Render. Both make this host the current one for their duration, so the Time, Input and lookup
 * functions below reach the right clock, pointer and scene. A new host remembers the one that was
 * current before it and hands the role back when destroyed.
 */
#include "platform/core/Host.h"

#include <cassert>

#include "platform/core/LibraryLogs.h"

namespace platform {

namespace {
Host* current = nullptr;
}

Host::Host(HostConfig config) : config_(std::move(config)), random_(config_.seed), previous_(current) {
    // The rate is a divisor in RunTick, so zero and negative values fall back to 60.
    if (config_.tickRate < 1) config_.tickRate = 60;
    time_.fixedDeltaTime = config_.fixedDeltaTime;
    LibraryLogs::Route();
    prefs_ = std::make_unique<Prefs>(config_.prefsFile);
    // Set before the scene is built, so that code run by its construction can already find this
    // host.
    current = this;
    scene_ = std::make_unique<Scene>(*this);
}

Host::~Host() {
    // The scene is emptied first, while the scheduler and the services still exist, because
    // OnDestroy hooks may call on them.
    scene_->Clear();
    scheduler_.Clear();
    services_.clear();
    scene_.reset();
    // A host destroyed while another is current leaves that one in place.
    if (current == this) current = previous_;
}

Host& Host::Current() {
    assert(current && "no Host is running");
    return *current;
}

bool Host::HasCurrent() {
    return current != nullptr;
}

nlohmann::json Host::DumpState() const {
    nlohmann::json j = {{"frame", time_.frameCount},        {"time", time_.time},
                        {"realtime", time_.realtime},       {"timeScale", time_.timeScale},
                        {"objects", scene_->objectCount()}, {"scene", scene_->activeSceneName()}};
    // Sections are added after the built-in values, so one named "time" would replace the built-in
    // entry.
    for (auto& [name, section] : stateSections_) j[name] = section();
    return j;
}

void Host::NotifySceneUnloading() {
    for (auto& s : services_) s.service->SceneUnloading(*this);
}

void Host::RunTick() {
    Host* saved = current;
    current = this;
    scene_->SetInFrame(true);

    // 1. Clock and input. Real time is counted in ticks too: real-time waits, tweens and timers
    // then repeat exactly in a replay.
    // The step is the difference of the totals (not 1/tickRate added up) so that game time
    // sums exactly as it did when the virtual clock drove whole frames.
    const double now = static_cast<double>(time_.frameCount + 1) * (1.0 / config_.tickRate);
    const double step = now - time_.realtime;
    time_.realtime = now;
    time_.unscaledDeltaTime = static_cast<float>(step);
    time_.unscaledTime += step;
    // Only the scaled values follow timeScale: at 0.5 a step of 1/60 gives a deltaTime of 1/120,
    // while the unscaled delta remains 1/60.
    time_.deltaTime = static_cast<float>(step * time_.timeScale);
    time_.time += step * time_.timeScale;
    trace_.SetFrame(time_.frameCount);
    // These fields describe a single tick and are cleared before FrameBegin, so input stored in
    // them between ticks would be lost. The held state and the position carry over.
    pointer_.pressed = false;
    pointer_.released = false;
    pointer_.pressedByKey = false;
    pointer_.keysDown.clear();
    pointer_.keysUp.clear();
    pointer_.padDown.clear();
    pointer_.wheel = 0;
    pointer_.focusLost = false;
    pointer_.text.clear();
    for (auto& s : services_) s.service->FrameBegin(*this);

    // 2. Start for components that have not started.
    scene_->RunStarts();

    // 3. Fixed steps for the scaled time accumulated so far.
    time_.fixedAccumulator += step * time_.timeScale;
    float frameDelta = time_.deltaTime;
    // With steps of 0.02 and 60 ticks per second, the first tick runs no fixed step and the next
    // five run one each. The small tolerance keeps rounding from delaying a step that is due by a
    // tick. The scale is tested on every pass, so a hook that sets it to 0 ends the loop.
    while (time_.fixedAccumulator + 1e-9 >= time_.fixedDeltaTime && time_.timeScale > 0) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        // Code that reads deltaTime during a fixed step gets the fixed length; the tick's own
        // value is put back afterwards.
        time_.deltaTime = time_.fixedDeltaTime;
        scene_->RunFixedUpdate();
        for (auto& s : services_) s.service->FixedStep(*this);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }

    // 4. Update.
    scene_->RunUpdate();

    // 5. Invokes, sequences, tweens.
    scheduler_.Tick(time_);
    for (auto& s : services_) s.service->AfterUpdate(*this);

    // 6. LateUpdate (the camera follows here).
    scene_->RunLateUpdate();

    // 7. Destroy what was marked; then any scene load asked for during the tick.
    scene_->FlushDestroyed();
    for (auto& s : services_) s.service->FrameEnd(*this);
    scene_->SetInFrame(false);
    // Runs after FrameEnd and outside the frame, so no phase of this tick sees the scene change
    // under it.
    scene_->PerformPendingLoad();

    // Counted last: throughout the first tick frameCount is 0, and lastTick() gives 0 once it is
    // over.
    ++time_.frameCount;
    // If no host was current before the call, this one stays current.
    current = saved ? saved : this;
}

void Host::Draw() {
    Host* saved = current;
    current = this;
    for (auto& s : services_) s.service->Render(*this);
    current = saved ? saved : this;
}

namespace Time {
float deltaTime() {
    return Host::Current().time().deltaTime;
}
float unscaledDeltaTime() {
    return Host::Current().time().unscaledDeltaTime;
}
float time() {
    // A float loses precision as the total grows: near 100000 seconds its steps are about 0.008.
    // Use timeAsDouble for long runs.
    return static_cast<float>(Host::Current().time().time);
}
double timeAsDouble() {
    return Host::Current().time().time;
}
float realtimeSinceStartup() {
    return static_cast<float>(Host::Current().time().realtime);
}
float timeScale() {
    return Host::Current().time().timeScale;
}
void SetTimeScale(float scale) {
    // Negative scales become 0, so game time can pause but not run backwards.
    Host::Current().time().timeScale = scale < 0 ? 0 : scale;
}
float fixedDeltaTime() {
    return Host::Current().time().fixedDeltaTime;
}
long long frameCount() {
    return Host::Current().time().frameCount;
}
}  // namespace Time

namespace Input {
bool GetPointerDown() {
    return Host::Current().pointer().pressed;
}
bool GetPointer() {
    return Host::Current().pointer().held;
}
Vec2 pointerPosition() {
    return Host::Current().pointer().position;
}
PointerState& state() {
    return Host::Current().pointer();
}
}  // namespace Input

GameObject* FindObject(std::string_view name) {
    return Host::Current().scene().Find(name);
}
GameObject& Instantiate(const GameObject& original, Vec3 position, float rotation, Transform* parent) {
    return Host::Current().scene().Instantiate(original, position, rotation, parent);
}
GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return Host::Current().scene().Instantiate(original, parent);
}
void Destroy(GameObject& obj) {
    // Goes through the object's own scene, not the current host's, so it also works for an object
    // of another host.
    obj.scene().Destroy(obj);
}
void Destroy(GameObject& obj, float delay) {
    obj.scene().Destroy(obj, delay);
}
void Destroy(Component& c) {
    c.gameObject().scene().Destroy(c);
}
void DontDestroyOnLoad(GameObject& obj) {
    obj.scene().DontDestroyOnLoad(obj);
}

}  // namespace platform
