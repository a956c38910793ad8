#pragma once
// A host service (physics, rendering, audio, tweens, ...) hooks itself into the frame here.
// Phases are called in the order services were added.

namespace platform {

class Host;

class Service {
public:
    virtual ~Service() = default;
    // Frame step 1, after the clock advanced: read input, pull audio.
    virtual void FrameBegin(Host&) {}
    // Frame step 3, once per fixed step, after every FixedUpdate: physics step and contacts.
    virtual void FixedStep(Host&) {}
    // Frame step 5, after due invokes and sequences: tweens.
    virtual void AfterUpdate(Host&) {}
    // Frame step 7.
    virtual void Render(Host&) {}
    // After the frame's destroys.
    virtual void FrameEnd(Host&) {}
    // Before the loaded scene's objects are destroyed for a scene load.
    virtual void SceneUnloading(Host&) {}
};

}  // namespace platform
