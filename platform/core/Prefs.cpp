#include "platform/core/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

Prefs::Prefs(fs::path file) : path_(std::move(file)) {
    if (!path_.empty()) Load();
}

fs::path Prefs::UserDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "ticles";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "ticles";
    return {};
}

fs::path Prefs::DefaultPath() {
    fs::path dir = UserDataDir();
    return (dir.empty() ? fs::temp_directory_path() / "ticles" : dir) / "prefs.json";
}

void Prefs::Load() {
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    bool ok = static_cast<bool>(in) || in.eof();
    nlohmann::json j = ok ? nlohmann::json::parse(buf.str(), nullptr, false) : nlohmann::json();
    if (ok && j.is_object()) {
        for (auto& [k, v] : j.items()) {
            if (v.is_number_integer()) {
                values_[k] = static_cast<int>(v.get<long long>());
            } else if (v.is_string()) {
                values_[k] = v.get<std::string>();
            } else {
                ok = false;
            }
        }
        if (ok) return;
        values_.clear();
    }
    // Keep the damaged file for whoever wants to look at it; start from defaults.
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    fs::path aside = path_;
    aside += std::string(".corrupt-") + stamp;
    fs::rename(path_, aside, ec);
    Log::Warning("preference file " + path_.string() + " is unreadable; moved to " + aside.string() +
                 (ec ? " (failed: " + ec.message() + ")" : "") + "; starting from defaults");
}

int Prefs::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

void Prefs::SetInt(std::string_view key, int value) { values_[std::string(key)] = value; }

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

void Prefs::SetString(std::string_view key, std::string value) { values_[std::string(key)] = std::move(value); }

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void Prefs::DeleteAll() { values_.clear(); }

bool Prefs::Save() {
    if (path_.empty()) {
        ++saveCount_;
        return true;
    }
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int>(&v)) {
            j[k] = *i;
        } else {
            j[k] = std::get<std::string>(v);
        }
    }
    std::string text = j.dump(2) + "\n";

    std::error_code ec;
    fs::path dir = path_.parent_path();
    if (!dir.empty() && !fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    fs::path tmp = path_;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("cannot save preferences to " + tmp.string() + ": " + std::strerror(errno));
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        Log::Error("cannot save preferences to " + path_.string() + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    if (int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    ++saveCount_;
    return true;
}

}  // namespace platform
