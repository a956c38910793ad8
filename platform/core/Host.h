#pragma once
// The host engine: owns time, the random generator, preferences, trace, scene, scheduler and
// the services. The game advances in simulation ticks of exactly 1/tickRate seconds of game
// time (RunTick), and drawing (Draw) shows the latest tick: how many ticks a display frame
// runs is the caller's business (see TickPacer.h), so a run is a pure function of the seed
// and the input by tick, whatever the display does. It never loops on its own: the desktop
// main calls it in a loop; a browser would call it once per animation frame.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Service.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace platform {

struct HostConfig {
    int tickRate = 60;  // simulation ticks per second of game time
    uint32_t seed = RandomGenerator::kDefaultSeed;
    std::filesystem::path prefsFile;  // empty: preferences kept in memory only
    float fixedDeltaTime = 0.02f;
};

class Host {
public:
    explicit Host(HostConfig config = {});
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host();

    // The host the game's static helpers (Time, Random, Input, lookups) talk to: the most
    // recently created one that is still alive.
    static Host& Current();
    static bool HasCurrent();

    // One simulation tick (see the frame order in the architecture notes): the clock advances
    // by exactly 1/tickRate, then input, starts, fixed steps, update, invokes and tweens, late
    // update, destroys and a pending scene load. Nothing is drawn.
    void RunTick();
    // Draws the latest tick (the render services).
    void Draw();
    // One tick and its drawing: the display frame of a display as fast as the ticks.
    void RunFrame() {
        RunTick();
        Draw();
    }
    // The number of the tick the state shows (-1 before the first).
    long long lastTick() const { return time_.frameCount - 1; }

    Scene& scene() { return *scene_; }
    Scheduler& scheduler() { return scheduler_; }
    TimeState& time() { return time_; }
    RandomGenerator& random() { return random_; }
    Prefs& prefs() { return *prefs_; }
    Trace& trace() { return trace_; }
    PointerState& pointer() { return pointer_; }
    const HostConfig& config() const { return config_; }
    bool quitRequested() const { return pointer_.quitRequested; }

    // Services: at most one of each type; phases run in the order they were added.
    template <class T, class... Args>
    T& AddService(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        services_.push_back({std::type_index(typeid(T)), std::move(s)});
        return ref;
    }
    template <class T>
    T* GetService() const {
        for (auto& s : services_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.service.get());
        for (auto& s : services_)
            if (auto* t = dynamic_cast<T*>(s.service.get())) return t;
        return nullptr;
    }
    // Called by the scene just before it destroys the loaded scene's objects.
    void NotifySceneUnloading();

    // Sections of --dump-state: each writes one named JSON value when the state is dumped.
    using StateSection = std::function<nlohmann::json()>;
    void SetStateSection(const std::string& name, StateSection section) { stateSections_[name] = std::move(section); }
    nlohmann::json DumpState() const;

private:
    HostConfig config_;
    TimeState time_;
    RandomGenerator random_;
    std::unique_ptr<Prefs> prefs_;
    Trace trace_;
    PointerState pointer_;
    Scheduler scheduler_;
    struct ServiceEntry {
        std::type_index type;
        std::unique_ptr<Service> service;
    };
    std::vector<ServiceEntry> services_;
    std::unique_ptr<Scene> scene_;
    std::map<std::string, StateSection> stateSections_;
    Host* previous_ = nullptr;
};

// Lookups in the current Host's scene, for the game's find-once caches.
template <class T>
T* FindFirstObjectOfType() {
    return Host::Current().scene().FindFirst<T>();
}
GameObject* FindObject(std::string_view name);
GameObject& Instantiate(const GameObject& original, Vec3 position, float rotation = 0, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
void Destroy(GameObject& obj);
void Destroy(GameObject& obj, float delay);
void Destroy(Component& c);
void DontDestroyOnLoad(GameObject& obj);

}  // namespace platform
