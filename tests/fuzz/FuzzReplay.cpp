// The replay loader on any bytes: it must answer with a replay or one line, never crash, hang
// or take memory out of proportion. A replay it accepts must survive being written and read
// again with the same header.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "replay/Replay.h"

namespace replay {
// The game's folders are not part of the format: one music root stands in for them.
std::vector<std::filesystem::path> MusicRoots() {
    return {"/home/player"};
}
}  // namespace replay

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    replay::Replay header;
    const bool headerOk = replay::ParseReplay(text, header, true).empty();
    replay::Replay r;
    if (!replay::ParseReplay(text, r).empty()) return 0;
    if (!headerOk) std::abort();  // a whole replay always has a readable header
    replay::Replay again;
    if (!replay::ParseReplay(r.ToText(), again).empty()) std::abort();
    if (again.ticks != r.ticks || again.input != r.input || again.keys != r.keys ||
        again.clicks != r.clicks || again.adEvents != r.adEvents || again.score != r.score ||
        again.prefs != r.prefs)
        std::abort();
    return 0;
}
