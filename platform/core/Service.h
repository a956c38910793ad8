#pragma once
// A host service (physics, rendering, audio, tweens, ...) hooks itself into the simulation
// tick and the drawing here. Phases are called in the order services were added.

namespace platform {

class Host;

class Service {
public:
    virtual ~Service() = default;
    // Tick step 1, after the clock advanced: read input, pull audio.
    virtual void FrameBegin(Host&) {}
    // Tick step 3, once per fixed step, after every FixedUpdate: physics step and contacts.
    virtual void FixedStep(Host&) {}
    // Tick step 5, after due invokes and sequences: tweens.
    virtual void AfterUpdate(Host&) {}
    // Drawing (Host::Draw): shows the latest tick; may run for no tick, once, or after several.
    // Must not change what the simulation reads.
    virtual void Render(Host&) {}
    // After the tick's destroys, before a pending scene load.
    virtual void FrameEnd(Host&) {}
    // Before the loaded scene's objects are destroyed for a scene load.
    virtual void SceneUnloading(Host&) {}
};

}  // namespace platform
