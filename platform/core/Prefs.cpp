#include "platform/core/Prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/BoundedFile.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/PrefsFile.h"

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

// Holds an advisory lock on `<file>.lock` while alive, so that two games saving one file take
// turns: each re-reads what the other wrote before writing its own. A lock that cannot be had
// (a read-only folder) does not stop the save.
class FileLock {
public:
    explicit FileLock(const fs::path& file) {
#ifndef __EMSCRIPTEN__  // one page, one game: the browser has nobody to take turns with
        fs::path lock = file;
        lock += ".lock";
        fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
#else
        (void)file;
#endif
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

using Value = Prefs::Value;

const Value* Find(const std::map<std::string, Value, std::less<>>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

bool IsNumber(const Value& v) {
    return !std::holds_alternative<std::string>(v);
}

double Number(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    return std::get<double>(v);
}

enum class From { Mine, Theirs, Neither };

// Which value of one key a save keeps: this game's, the file's (another game saved it since
// `base`, what this game last read or wrote), or none. Any of the three may be absent.
From MergeOne(Prefs::Merge rule, const Value* mine, const Value* base, const Value* theirs) {
    auto same = [](const Value* a, const Value* b) { return a == b || (a && b && *a == *b); };
    auto present = [&] { return mine ? From::Mine : theirs ? From::Theirs : From::Neither; };
    auto higher = [&] {
        if (!mine || !theirs || !IsNumber(*mine) || !IsNumber(*theirs)) return present();
        return Number(*theirs) > Number(*mine) ? From::Theirs : From::Mine;
    };
    // Checked first: this game may hold a stale value lower than the one it saved itself.
    if (rule == Prefs::Merge::Highest) return higher();
    if (same(theirs, base)) return mine ? From::Mine : From::Neither;
    if (same(mine, base)) return theirs ? From::Theirs : From::Neither;
    if (rule == Prefs::Merge::Counter) return higher();
    return mine ? From::Mine : From::Neither;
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
    if (dir.empty()) {
        // The throwing form aborts start-up when TMPDIR names no folder.
        std::error_code ec;
        fs::path tmp = fs::temp_directory_path(ec);
        dir = (ec ? fs::path("/tmp") : tmp) / "ticles";
    }
    return dir / "prefs.json";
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
    BoundedRead file = ReadBoundedFile(path_, kMaxFileBytes);
    switch (file.status) {
        case BoundedRead::Status::Absent:
            return;  // defaults, and the first save creates it
        case BoundedRead::Status::NotRegular:
        case BoundedRead::Status::Unreadable:
            return Refuse(file.error);
        case BoundedRead::Status::Ok:
        case BoundedRead::Status::TooLarge:
            break;
    }
    const bool cut = file.status == BoundedRead::Status::TooLarge;
    const std::string name = "preference file " + path_.string();
    PrefsText parsed = ParsePrefsText(file.text, cut);
    if (!parsed.object || (parsed.values.empty() && !parsed.problems.empty())) {
        bool moved = false;
        std::string where = MoveAside(path_, moved);
        std::string what = cut ? file.error : !parsed.object ? "is not a JSON object" : "cannot be read";
        if (parsed.object) what += " (" + parsed.problems.front() + ")";
        Log::Warning(name + " " + what + "; " + where + "; starting from defaults");
        return;
    }
    values_ = std::move(parsed.values);
    json_ = std::move(parsed.json);
    base_ = values_;
    if (parsed.problems.empty() && !cut) return;
    // Keep the file as it was, then write what reads correctly so the next start is clean. A
    // file too large to copy is moved aside whole instead.
    std::string kept;
    bool ok = false;
    if (cut) {
        kept = MoveAside(path_, ok);
        parsed.problems.insert(parsed.problems.begin(),
                               "it " + file.error + ": only the keys in its first 1 MB are read");
    } else {
        fs::path copy = KeepCopy(path_, file.text);
        ok = !copy.empty();
        kept = ok ? "the file as it was is kept as " + copy.string()
                  : "no copy could be kept, the file is left as it is";
    }
    // A file of a million bad values would otherwise print a million lines.
    constexpr size_t kMaxLines = 10;
    for (size_t i = 0; i < parsed.problems.size() && i < kMaxLines; ++i)
        Log::Warning(name + ": " + parsed.problems[i] + "; " + kept);
    if (parsed.problems.size() > kMaxLines)
        Log::Warning(name + ": " + std::to_string(parsed.problems.size() - kMaxLines) + " more problems; " +
                     kept);
    if (ok && PrepareFolder()) {
        FileLock lock(path_);
        if (WriteFile(values_, json_)) base_ = values_;
    }
}

void Prefs::WrongKind(std::string_view key, const Value& v, const char* wanted,
                      const std::string& fallback) const {
    if (!warned_.insert(std::string(key)).second) return;
    nlohmann::json shown;
    std::visit([&](const auto& x) { shown = x; }, v);
    Log::Warning("preference " + Quoted(key) + " = " + Shown(shown) + " is not " + wanted + ": using " +
                 fallback);
}

int Prefs::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    WrongKind(key, it->second, "a whole number", std::to_string(fallback));
    return fallback;
}

void Prefs::SetInt(std::string_view key, int value) {
    Store(key, value);
}

float Prefs::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<double>(&it->second)) return static_cast<float>(*v);
    if (auto* v = std::get_if<int>(&it->second)) return static_cast<float>(*v);
    WrongKind(key, it->second, "a number", nlohmann::json(fallback).dump());
    return fallback;
}

void Prefs::SetFloat(std::string_view key, float value) {
    // Four decimals: the file then reads 0.8, not the float's 0.800000011920929.
    if (std::isfinite(value)) Store(key, std::round(static_cast<double>(value) * 1e4) / 1e4);
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    WrongKind(key, it->second, "text", Quoted(fallback));
    return std::string(fallback);
}

void Prefs::SetString(std::string_view key, std::string value) {
    Store(key, std::move(value));
}

void Prefs::SetJson(std::string_view key, std::string json) {
    Store(key, std::move(json));
    json_.insert(std::string(key));
}

void Prefs::Store(std::string_view key, Value value) {
    std::string k(key);
    warned_.erase(k);
    json_.erase(k);
    values_[std::move(k)] = std::move(value);
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    warned_.erase(it->first);
    json_.erase(it->first);
    values_.erase(it);
}

void Prefs::DeleteAll() {
    values_.clear();
    json_.clear();
    warned_.clear();
}

void Prefs::SetMerge(std::string_view pattern, Merge rule) {
    for (auto& [p, r] : merge_)
        if (p == pattern) {
            r = rule;
            return;
        }
    merge_.emplace_back(pattern, rule);
}

Prefs::Merge Prefs::RuleFor(std::string_view key) const {
    for (const auto& [p, r] : merge_) {
        bool prefix = !p.empty() && p.back() == '*';
        if (prefix ? key.substr(0, p.size() - 1) == std::string_view(p).substr(0, p.size() - 1) : key == p)
            return r;
    }
    return Merge::Own;
}

bool Prefs::Save() {
    if (memoryOnly()) {
        ++saveCount_;
        return true;
    }
    if (!PrepareFolder()) return false;
    FileLock lock(path_);
    // What another game saved since this one last read or wrote the file.
    Values merged = values_;
    std::set<std::string, std::less<>> json = json_;
    BoundedRead file = ReadBoundedFile(path_, kMaxFileBytes);
    PrefsText disk;
    if (file.status == BoundedRead::Status::Ok) disk = ParsePrefsText(file.text);
    if (disk.object) {
        std::set<std::string, std::less<>> keys;
        for (const Values* m : {&values_, &base_, &disk.values})
            for (const auto& kv : *m) keys.insert(kv.first);
        for (const std::string& k : keys) {
            const Value* theirs = Find(disk.values, k);
            switch (MergeOne(RuleFor(k), Find(values_, k), Find(base_, k), theirs)) {
                case From::Mine:
                    break;
                case From::Theirs:
                    merged[k] = *theirs;
                    if (disk.json.count(k))
                        json.insert(k);
                    else
                        json.erase(k);
                    break;
                case From::Neither:
                    merged.erase(k);
                    json.erase(k);
                    break;
            }
        }
    }
    if (!WriteFile(merged, json)) return false;
    values_ = std::move(merged);
    json_ = std::move(json);
    base_ = values_;
    ++saveCount_;
    return true;
}

bool Prefs::PrepareFolder() {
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
    return true;
}

bool Prefs::WriteFile(const Values& values, const std::set<std::string, std::less<>>& json) {
    std::string text;
    try {
        text = WritePrefsText(values, json);
    } catch (const std::exception& e) {
        Log::Error("cannot save preferences to " + path_.string() + ": " + e.what());
        return false;
    }
    fs::path dir = path_.parent_path();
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
