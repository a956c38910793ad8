#pragma once
// Reading a file that comes from outside (the preference file, ads.json, a replay) without
// letting it decide what the read costs: only a regular file is read, opening never waits (a
// FIFO would block an ordinary open until a writer came), and at most `limit` bytes are kept.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

struct BoundedRead {
    enum class Status {
        Ok,          // `text` holds the whole file
        Absent,      // no such file
        NotRegular,  // a folder, a FIFO, a device: never read
        TooLarge,    // more than `limit` bytes: `text` holds the first `limit`
        Unreadable,  // it exists and cannot be opened or read
    };
    Status status = Status::Absent;
    std::string text;
    // For one line after the file's name: "is not a regular file", "is larger than 1 MB",
    // "cannot be read (Permission denied)". Empty when Ok or Absent.
    std::string error;
};

BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t limit);

// Writes `bytes` to `file` (created, or emptied first), every write and the close checked, so
// a full disk is an error rather than a short file. Empty on success, else why
// ("No space left on device").
std::string WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace platform
