#include "platform/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/Host.h"

namespace platform::Log {

namespace {
LogLevel InitialLevel() {
    const char* env = std::getenv("TICLES_LOG");
    return env && std::strcmp(env, "debug") == 0 ? LogLevel::Debug : LogLevel::Info;
}
LogLevel printLevel = InitialLevel();
// Static initialisation runs on the main thread: the only one that may touch the Host's trace.
const std::thread::id mainThread = std::this_thread::get_id();

std::function<void(LogLevel, std::string_view)>& Capture() {
    static std::function<void(LogLevel, std::string_view)> sink;
    return sink;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "";
}

// Held while stderr is silenced, and while a line is printed, so that no line of ours lands
// in a silenced stderr.
std::mutex& StderrMutex() {
    static std::mutex m;
    return m;
}
int savedStderr = -1;               // the real stderr while it is silenced
thread_local bool silencing = false;  // this thread holds the silence
}  // namespace

void Write(LogLevel level, std::string_view message) {
    if (level >= printLevel) {
        if (silencing) {
            dprintf(savedStderr, "ticles %s: %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
        } else {
            std::lock_guard<std::mutex> lock(StderrMutex());
            std::fprintf(stderr, "ticles %s: %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
        }
    }
    // Debug lines are kept in the run's trace, where a bug report can show them. Only those: a
    // warning may be printed once per process (a cached lookup), which would make two runs of
    // one process trace differently.
    if (level == LogLevel::Debug && std::this_thread::get_id() == mainThread && Host::HasCurrent())
        Host::Current().trace().Emit("log", {{"level", Prefix(level)}, {"message", message}});
    if (auto& sink = Capture()) sink(level, message);
}
void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }
void SetPrintLevel(LogLevel level) { printLevel = level; }
LogLevel PrintLevel() { return printLevel; }
void SetCapture(std::function<void(LogLevel, std::string_view)> sink) { Capture() = std::move(sink); }

QuietStderr::QuietStderr() {
    if (printLevel == LogLevel::Debug || silencing) return;
    StderrMutex().lock();
    std::fflush(stderr);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    savedStderr = null < 0 ? -1 : dup(STDERR_FILENO);
    if (savedStderr < 0 || dup2(null, STDERR_FILENO) < 0) {
        if (savedStderr >= 0) close(savedStderr);
        savedStderr = -1;
        if (null >= 0) close(null);
        StderrMutex().unlock();
        return;
    }
    close(null);
    silencing = true;
    active_ = true;
}

QuietStderr::~QuietStderr() {
    if (!active_) return;
    std::fflush(stderr);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    savedStderr = -1;
    silencing = false;
    StderrMutex().unlock();
}

}  // namespace platform::Log
