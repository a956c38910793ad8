#pragma once
// A component that writes every hook it receives to a shared log, for pinning the frame order.

#include <string>
#include <vector>

#include "platform/core/Host.h"

namespace testing_support {

inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

class Recorder : public platform::ComponentT<Recorder> {
public:
    std::string id;
    bool logFixed = true;
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override {
        if (logFixed) Log("FixedUpdate");
    }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnMessage(std::string_view name) override { Log(std::string(name)); }

private:
    void Log(const std::string& hook) { HookLog().push_back(hook + " " + id); }
};

}  // namespace testing_support
