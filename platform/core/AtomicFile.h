#pragma once
// Writing a whole file so that a reader sees the old file or the new one, never half of one:
// a temporary file beside it, renamed over it once complete.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to `file` (mode 0600), creating its folder. `durable` also syncs the data and
// the rename to the disk (preferences, replays); a cache that is rebuilt when damaged skips it.
// False and `why` set on failure; no temporary file is left behind.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, bool durable,
                         std::string& why);

}  // namespace platform
