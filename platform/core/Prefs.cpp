#include "platform/core/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string Errno() {
    return std::strerror(errno);
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Empty when the folder is safe to keep preferences in, else why not. A folder that another
// user owns, or may write into without the sticky bit, lets them swap the file under us.
std::string UnsafeFolder(const fs::path& dir) {
    struct stat st {};
    if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0)
        return "cannot examine its folder (" + Errno() + ")";
    if (!S_ISDIR(st.st_mode)) return "its folder is not a folder";
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return "its folder belongs to another user";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        return "its folder may be written by other users";
    return {};
}

// Creates `<file>.corrupt-<stamp>` exclusively (adding -2, -3, ... when taken) and returns
// the open descriptor, so that no kept copy is ever overwritten; -1 when none could be made.
int ReserveAside(const fs::path& file, fs::path& aside) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    for (int n = 1; n <= 1000; ++n) {
        aside = file;
        aside += std::string(".corrupt-") + stamp + (n > 1 ? "-" + std::to_string(n) : "");
        int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Moves a damaged file aside under a name of its own; returns the name, or why it failed.
std::string MoveAside(const fs::path& file, bool& ok) {
    fs::path aside;
    int fd = ReserveAside(file, aside);
    ok = fd >= 0;
    if (!ok) return "it could not be moved aside (" + Errno() + ")";
    ::close(fd);
    // Replacing the empty file we just reserved is the only overwrite this can do.
    ok = ::rename(file.c_str(), aside.c_str()) == 0;
    if (!ok) {
        std::string why = "it could not be moved aside (" + Errno() + ")";
        ::unlink(aside.c_str());
        return why;
    }
    return "moved to " + aside.string();
}

// Writes a copy of the file as it was read; returns the copy's name, or empty.
fs::path KeepCopy(const fs::path& file, const std::string& bytes) {
    fs::path aside;
    int fd = ReserveAside(file, aside);
    if (fd < 0) return {};
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) return aside;
    ::unlink(aside.c_str());
    return {};
}

// A save cut short (the game killed between creating its temporary and renaming it) leaves the
// temporary behind; one untouched for a minute belongs to no save in progress.
void RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    std::time_t cutoff = std::time(nullptr) - 60;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_mtime < cutoff)
            ::unlink(it->path().c_str());
    }
}

}  // namespace

Prefs::Prefs(fs::path file) : path_(std::move(file)) {
    if (!path_.empty()) Load();
}

fs::path Prefs::UserDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "ticles";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "ticles";
    return {};
}

fs::path Prefs::DefaultPath() {
    fs::path dir = UserDataDir();
    return (dir.empty() ? fs::temp_directory_path() / "ticles" : dir) / "prefs.json";
}

void Prefs::Refuse(const std::string& why) {
    refused_ = true;
    Log::Error("preference file " + path_.string() + ": " + why + "; preferences are kept in memory only");
}

void Prefs::Load() {
    fs::path dir = path_.parent_path();
    struct stat st {};
    if (::stat(dir.empty() ? "." : dir.c_str(), &st) == 0) {
        if (std::string why = UnsafeFolder(dir); !why.empty()) return Refuse(why);
        RemoveStaleTemporaries(path_);
    }
    if (::stat(path_.c_str(), &st) != 0) {
        if (errno != ENOENT) Refuse("cannot be examined (" + Errno() + ")");
        return;  // absent: defaults, and the first save creates it
    }
    if (!S_ISREG(st.st_mode)) return Refuse("is not a regular file");

    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Refuse("cannot be read (" + Errno() + ")");
    auto setAside = [&](const std::string& what) {
        bool moved = false;
        std::string where = MoveAside(path_, moved);
        Log::Warning("preference file " + path_.string() + " " + what + "; " + where +
                     "; starting from defaults");
    };
    if (::fstat(fd, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        return setAside("is larger than 1 MB");
    }
    std::string text;
    char buf[16384];
    bool readOk = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            readOk = n == 0;
            break;
        }
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > kMaxFileBytes) break;  // grew while we read it
    }
    ::close(fd);
    if (!readOk) return Refuse("cannot be read (" + Errno() + ")");
    if (text.size() > kMaxFileBytes) return setAside("is larger than 1 MB");

    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return setAside("is unreadable");

    std::vector<std::string> problems;
    for (auto& [k, v] : j.items()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<unsigned long long>();
            values_[k] = u > INT_MAX ? INT_MAX : static_cast<int>(u);
            if (u > INT_MAX)
                problems.push_back("\"" + k + "\" = " + v.dump() + " is out of range, read as " +
                                   std::to_string(INT_MAX));
        } else if (v.is_number_integer()) {
            auto i = v.get<long long>();
            int c = i > INT_MAX ? INT_MAX : i < INT_MIN ? INT_MIN : static_cast<int>(i);
            values_[k] = c;
            if (c != i)
                problems.push_back("\"" + k + "\" = " + v.dump() + " is out of range, read as " +
                                   std::to_string(c));
        } else if (v.is_number_float() && std::isfinite(v.get<double>())) {
            values_[k] = v.get<double>();
        } else if (v.is_string()) {
            values_[k] = v.get<std::string>();
        } else {
            std::string shown = v.dump();
            if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
            problems.push_back("\"" + k + "\" = " + shown + " is neither a number nor text, dropped");
        }
    }
    if (problems.empty()) return;
    // Keep the file as it was, then write what reads correctly so the next start is clean.
    fs::path copy = KeepCopy(path_, text);
    std::string kept = copy.empty() ? "no copy could be kept, the file is left as it is"
                                    : "the file as it was is kept as " + copy.string();
    for (const std::string& p : problems)
        Log::Warning("preference file " + path_.string() + ": " + p + "; " + kept);
    if (!copy.empty()) WriteFile();
}

int Prefs::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

void Prefs::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
}

float Prefs::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<double>(&it->second)) return static_cast<float>(*v);
    if (auto* v = std::get_if<int>(&it->second)) return static_cast<float>(*v);
    return fallback;
}

void Prefs::SetFloat(std::string_view key, float value) {
    // Four decimals: the file then reads 0.8, not the float's 0.800000011920929.
    if (std::isfinite(value)) values_[std::string(key)] = std::round(static_cast<double>(value) * 1e4) / 1e4;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

void Prefs::SetString(std::string_view key, std::string value) {
    values_[std::string(key)] = std::move(value);
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void Prefs::DeleteAll() {
    values_.clear();
}

bool Prefs::Save() {
    if (memoryOnly()) {
        ++saveCount_;
        return true;
    }
    if (!WriteFile()) return false;
    ++saveCount_;
    return true;
}

bool Prefs::WriteFile() {
    std::string text;
    try {
        nlohmann::json j = nlohmann::json::object();
        for (auto& [k, v] : values_) {
            if (auto* i = std::get_if<int>(&v)) {
                j[k] = *i;
            } else if (auto* d = std::get_if<double>(&v)) {
                j[k] = *d;
            } else {
                j[k] = std::get<std::string>(v);
            }
        }
        text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    } catch (const std::exception& e) {
        Log::Error("cannot save preferences to " + path_.string() + ": " + e.what());
        return false;
    }

    std::error_code ec;
    fs::path dir = path_.parent_path();
    if (!dir.empty() && !fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    if (std::string why = UnsafeFolder(dir); !why.empty()) {
        Refuse(why);
        return false;
    }
    std::string tmp =
        (dir.empty() ? fs::path(".") : dir).string() + "/" + path_.filename().string() + ".tmp-XXXXXX";
    // mkostemp creates the name exclusively: a link planted there makes it try another name,
    // it is never followed.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::Error("cannot save preferences to " + path_.string() + ": " + Errno());
        return false;
    }
    std::string why;
    if (!WriteAll(fd, text) || ::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0) why = Errno();
    if (::close(fd) != 0 && why.empty()) why = Errno();
    if (why.empty() && ::rename(tmp.c_str(), path_.c_str()) != 0) why = Errno();
    if (!why.empty()) {
        Log::Error("cannot save preferences to " + path_.string() + ": " + why);
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    if (int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace platform
