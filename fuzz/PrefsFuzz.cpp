// The preference loader on any bytes: the salvaging parser, the file written back from what it
// kept (which must read back the same, with nothing to report), and the whole store on a file.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/PrefsFile.h"

namespace fs = std::filesystem;

namespace {
const fs::path& Folder() {
    static const fs::path dir = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("ticles-prefs-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        fs::permissions(d, fs::perms::owner_all);
        platform::Log::SetPrintLevel(platform::LogLevel::Error);
        platform::Log::SetCapture([](platform::LogLevel, std::string_view) {});
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool cut : {false, true}) {
        platform::PrefsText first = platform::ParsePrefsText(text, cut);
        std::string written = platform::WritePrefsText(first.values, first.json);
        platform::PrefsText again = platform::ParsePrefsText(written);
        if (!again.object || !again.problems.empty() || again.values != first.values ||
            again.json != first.json)
            std::abort();  // what the store writes, it must read back unchanged
    }
    const fs::path file = Folder() / "prefs.json";
    { std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size())); }
    {
        platform::Prefs prefs(file);
        for (const auto& [key, value] : prefs.values()) {
            (void)prefs.GetInt(key);
            (void)prefs.GetFloat(key);
            (void)prefs.GetString(key);
        }
        prefs.SetInt("best", 1);
        prefs.Save();
    }
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Folder(), ec)) fs::remove(e.path(), ec);
    return 0;
}
