#pragma once
// The engine's log at three levels. Lines go to stderr and to an optional capture (tests).

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);
// Lines below this level are not printed (still captured). Default: Info.
void SetPrintLevel(LogLevel level);
// Receives every line; pass nullptr to stop capturing.
void SetCapture(std::function<void(LogLevel, std::string_view)> sink);
}  // namespace Log

}  // namespace platform
