#include "platform/core/Trace.h"

#include "platform/core/Host.h"
#include "platform/core/Log.h"

namespace platform {

Trace::~Trace() { Close(); }

bool Trace::Open(const std::filesystem::path& file) {
    Close();
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) Log::Error("cannot write the trace file " + file.string());
    return file_ != nullptr;
}

void Trace::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Trace::Emit(std::string_view event, nlohmann::json fields) {
    if (!enabled()) return;
    nlohmann::json line = {{"frame", frame_}, {"event", event}};
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) line[k] = v;
    if (file_) {
        std::string s = line.dump();
        s.push_back('\n');
        std::fwrite(s.data(), 1, s.size(), file_);
    }
    if (keepInMemory_) memory_.push_back(std::move(line));
}

Trace& Trace::Current() { return Host::Current().trace(); }

}  // namespace platform
