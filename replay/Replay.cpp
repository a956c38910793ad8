#include "replay/Replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "platform/audio/AudioLibrary.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace replay {

namespace fs = std::filesystem;
using J = nlohmann::json;

std::vector<fs::path> MusicRoots() {
    // Where players keep music: their home, the game's own music folder, mounted media.
    std::vector<fs::path> roots = {platform::AudioLibrary::DefaultFolder(), "/media", "/mnt"};
    if (const char* home = std::getenv("HOME"); home && *home) roots.emplace_back(home);
    return roots;
}

namespace {

// Opens only a regular file of a replay's size (never blocks on a FIFO); empty and `fd` set on
// success.
std::string OpenReplay(const fs::path& file, int& fd) {
    fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? "no such replay file"
                               : std::string("cannot be read (") + std::strerror(errno) + ")";
    struct stat st {};
    std::string why;
    if (::fstat(fd, &st) != 0)
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file";
    else if (static_cast<std::uintmax_t>(st.st_size) > kMaxReplayBytes)
        why = "too large for a replay";
    if (!why.empty()) {
        ::close(fd);
        fd = -1;
    }
    return why;
}

std::string Read(const fs::path& file, Replay& out, bool headerOnly) {
    int fd = -1;
    if (std::string why = OpenReplay(file, fd); !why.empty()) return file.string() + ": " + why;
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return file.string() + ": cannot be read";
    }
    std::string why = ParseReplay(f, out, headerOnly);
    std::fclose(f);
    return why.empty() ? why : file.string() + ": " + why;
}

}  // namespace

std::string LoadReplay(const fs::path& file, Replay& out) {
    return Read(file, out, false);
}

std::string LoadReplayHeader(const fs::path& file, Replay& out) {
    return Read(file, out, true);
}

bool SaveReplay(const fs::path& file, const Replay& replay, std::string* whyOut) {
    const std::string text = replay.ToText();
    auto fail = [&file, whyOut](const std::string& why) {
        if (whyOut)
            *whyOut = why;
        else
            platform::Log::Error("cannot write the replay " + file.string() + ": " + why);
        return false;
    };
    // The rename would replace whatever has the name: a device (/dev/full) or a folder is not
    // the game's to replace.
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return fail("it exists and is not a regular file");
    std::string why;
    if (!platform::WriteFileAtomically(file, text, true, why)) return fail(why);
    return true;
}

std::string HashFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    uint64_t h = 1469598103934665603ull;
    char buf[1 << 16];
    while (in) {
        in.read(buf, sizeof buf);
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            h ^= static_cast<unsigned char>(buf[i]);
            h *= 1099511628211ull;
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string("fnv1a64:") + hex;
}

fs::path ReplayStore::DefaultFolder() {
    fs::path dir = platform::Prefs::UserDataDir();
    if (!dir.empty()) return dir / "replays";
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    return (ec || tmp.empty() ? fs::path("/tmp") : tmp) / "ticles" / "replays";
}

namespace {
// The store's own files: "run-<ms>-<pid>-<n>.json". Other names in the folder are left alone.
bool IsStoreName(const fs::path& p) {
    const std::string name = p.filename().string();
    return name.rfind("run-", 0) == 0 && p.extension() == ".json";
}

// A save cut short (the game killed between creating its temporary and renaming it) leaves
// ".run-....json.tmp-XXXXXX" behind; one untouched for a minute belongs to no save in progress.
void RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    std::time_t cutoff = std::time(nullptr) - 60;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        size_t tmp = name.rfind(".tmp-");
        if (name.rfind(".run-", 0) != 0 || tmp == std::string::npos || name.size() != tmp + 5 + 6 ||
            name.compare(tmp - 5, 5, ".json") != 0)
            continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_mtime < cutoff)
            ::unlink(it->path().c_str());
    }
}

// Why the replay cannot be played by this game; empty when it can.
std::string Unplayable(const Replay& r) {
    if (r.game != GameVersion())
        return "recorded by version " + r.game.substr(0, 40) + " of the game, this is version " +
               GameVersion();
    return {};
}
}  // namespace

fs::path ReplayStore::NewFile() const {
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    for (int n = 0;; ++n) {
        fs::path p = folder_ / ("run-" + std::to_string(ms) + "-" + std::to_string(::getpid()) + "-" +
                                std::to_string(n) + ".json");
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(p, ec))) return p;
    }
}

bool ReplayStore::Save(const fs::path& file, const Replay& replay) {
    std::error_code ec;
    if (!fs::exists(folder_, ec)) {
        fs::create_directories(folder_, ec);
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    if (!SaveReplay(file, replay)) return false;
    Prune();
    return true;
}

std::vector<ReplayStore::Entry> ReplayStore::List() const {
    std::vector<Entry> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (!IsStoreName(p) || !it->is_regular_file(ec)) continue;
        Replay r;
        Entry e{p};
        if (std::string why = LoadReplayHeader(p, r); !why.empty()) {
            // The reason without the path: the list shows the file beside it.
            std::string prefix = p.string() + ": ";
            e.error = why.rfind(prefix, 0) == 0 ? why.substr(prefix.size()) : why;
        } else {
            e.score = r.score;
            e.distance = r.distance;
            e.ticks = r.length;
            e.song = r.songName;
            e.writtenAt = r.writtenAt;
            e.error = Unplayable(r);
        }
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        if (a.error.empty() != b.error.empty()) return a.error.empty();
        if (a.score != b.score) return a.score > b.score;
        if (a.writtenAt != b.writtenAt) return a.writtenAt > b.writtenAt;
        return a.file < b.file;
    });
    return out;
}

bool ReplayStore::Remove(const fs::path& file) const {
    std::error_code ec;
    // Inside this folder by its real place, under a store name, a regular file (not a link),
    // and a replay: anything else is not the game's to delete.
    fs::path folder = fs::canonical(folder_, ec);
    if (ec || !IsStoreName(file)) return false;
    fs::path parent = fs::canonical(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
    if (ec || parent != folder) return false;
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    // Broken files and other versions' replays are never the game's to delete.
    Replay r;
    if (!LoadReplayHeader(file, r).empty() || !Unplayable(r).empty()) return false;
    return ::unlink(file.c_str()) == 0;
}

void ReplayStore::Prune() const {
    RemoveStaleTemporaries(folder_);
    std::vector<Entry> all = List();
    // Only replays this game can play take part: the others are never deleted.
    all.erase(std::remove_if(all.begin(), all.end(), [](const Entry& e) { return !e.error.empty(); }),
              all.end());
    if (all.size() <= static_cast<size_t>(kKeepBest)) return;
    auto newest = std::max_element(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        return a.writtenAt != b.writtenAt ? a.writtenAt < b.writtenAt : a.file < b.file;
    });
    for (size_t i = kKeepBest; i < all.size(); ++i) {
        if (all.begin() + static_cast<long>(i) == newest) continue;
        std::error_code ec;
        fs::remove(all[i].file, ec);
    }
}

}  // namespace replay
