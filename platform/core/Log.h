#pragma once
// The engine's log. Lines go to stderr (from Info up, unless the print level says otherwise)
// and to an optional capture (tests); debug lines also go to the run's trace when one is open.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Debug is for what a player need not see: loading steps, the libraries' own chatter.
enum class LogLevel { Debug, Info, Warning, Error };

namespace Log {
void Debug(std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);
// Lines below this level are not printed (still traced and captured). Default: Info, or Debug
// when the environment has TICLES_LOG=debug.
void SetPrintLevel(LogLevel level);
LogLevel PrintLevel();
// Receives every line; pass nullptr to stop capturing.
void SetCapture(std::function<void(LogLevel, std::string_view)> sink);

// While alive, the process's stderr goes nowhere (unless the print level is Debug), for library
// calls that print on their own; this log's lines still reach the real stderr meanwhile.
// One thread at a time: another thread's silence or log line waits.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    bool active_ = false;
};
}  // namespace Log

}  // namespace platform
