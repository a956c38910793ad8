#pragma once
// The run's event trace: JSON Lines, one event per line with its frame number. Emitting is a
// no-op unless a trace file was opened, so game code may trace freely.

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace platform {

class Trace {
public:
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    bool Open(const std::filesystem::path& file);
    // False (and one line in the log) when a trace file was open and not every line reached it.
    bool Close();
    bool enabled() const { return file_ != nullptr || keepInMemory_; }
    // For tests: keep events in memory instead of (or besides) a file.
    void KeepInMemory(bool on) { keepInMemory_ = on; }
    const std::vector<nlohmann::json>& events() const { return memory_; }
    void Emit(std::string_view event, nlohmann::json fields = nlohmann::json::object());

    // Set by the Host every frame.
    void SetFrame(long long frame) { frame_ = frame; }

    // The current Host's trace.
    static Trace& Current();

private:
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    bool keepInMemory_ = false;
    std::vector<nlohmann::json> memory_;
    long long frame_ = 0;
};

}  // namespace platform
