#include "platform/core/Log.h"

#include <cstdio>

namespace platform::Log {

namespace {
LogLevel printLevel = LogLevel::Info;
std::function<void(LogLevel, std::string_view)>& Capture() {
    static std::function<void(LogLevel, std::string_view)> sink;
    return sink;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "";
}
}  // namespace

void Write(LogLevel level, std::string_view message) {
    if (level >= printLevel)
        std::fprintf(stderr, "ticles %s: %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    if (auto& sink = Capture()) sink(level, message);
}
void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }
void SetPrintLevel(LogLevel level) { printLevel = level; }
void SetCapture(std::function<void(LogLevel, std::string_view)> sink) { Capture() = std::move(sink); }

}  // namespace platform::Log
