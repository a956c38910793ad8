/*
 * Builds each event as one JSON object, stamped with the frame last set, and sends it to the open
 * file, to memory or to both.
 */
#include "platform/core/Trace.h"

#include <cerrno>
#include <cstring>

#include "platform/core/Host.h"
#include "platform/core/Log.h"

namespace platform {

Trace::~Trace() {
    Close();
}

bool Trace::Open(const std::filesystem::path& file) {
    Close();
    path_ = file;
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) Log::Error("cannot write the trace file " + file.string() + ": " + std::strerror(errno));
    return file_ != nullptr;
}

bool Trace::Close() {
    if (!file_) return true;
    // A write that failed earlier stays flagged on the stream, and fclose can still fail while
    // flushing, so both are checked.
    bool ok = !std::ferror(file_);
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok) Log::Error("cannot write the trace file " + path_.string() + ": " + std::strerror(errno));
    return ok;
}

void Trace::Emit(std::string_view event, nlohmann::json fields) {
    if (!enabled()) return;
    nlohmann::json line = {{"frame", frame_}, {"event", event}};
    // Fields are merged last, so one named "frame" or "event" replaces the value set above.
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) line[k] = v;
    if (file_) {
        // Text from outside (file names) may hold bytes that are not UTF-8: written as U+FFFD.
        std::string s = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        s.push_back('\n');
        std::fwrite(s.data(), 1, s.size(), file_);
    }
    // Moved only after the dump above has read it.
    if (keepInMemory_) memory_.push_back(std::move(line));
}

Trace& Trace::Current() {
    return Host::Current().trace();
}

}  // namespace platform
