#pragma once
// The preference store: integer, decimal and string values under string keys, kept in memory and
// written to a JSON file by an explicit Save.
//
// The file is outside input: a damaged file never costs more than what is damaged. A value of
// another kind drops that key only; a file that is not a JSON object, or larger than
// kMaxFileBytes, is set aside and defaults are used; every set-aside copy gets a name of its
// own. A path that is not a regular file, a file that cannot be read and a folder that another
// user could tamper with are never touched: one line, then the store keeps to memory.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class Prefs {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

    // An empty path keeps everything in memory (Save does nothing).
    explicit Prefs(std::filesystem::path file = {});

    // $XDG_DATA_HOME/ticles/prefs.json, or ~/.local/share/ticles/prefs.json.
    static std::filesystem::path DefaultPath();
    // The game's folder under the user's data directory ($XDG_DATA_HOME/ticles, or
    // ~/.local/share/ticles); empty when neither variable is set.
    static std::filesystem::path UserDataDir();

    int GetInt(std::string_view key, int fallback = 0) const;
    void SetInt(std::string_view key, int value);
    // A whole number stored under the key reads as a decimal too.
    float GetFloat(std::string_view key, float fallback = 0) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // Text that is not UTF-8 is kept as given in memory and saved with U+FFFD in place of the
    // bad bytes.
    void SetString(std::string_view key, std::string value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes atomically: a temporary file of its own name in the same folder, flushed, then
    // renamed over the old one, so a reader sees the old or the new file whole, and two games
    // saving one file never take each other's temporary. Returns false (and logs) when the
    // file cannot be written; memory is unchanged. Never throws.
    bool Save();
    // Every value, by key (a replay keeps the ones its run started with).
    using Value = std::variant<int, double, std::string>;
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

    // Number of successful saves so far (tests check where the game flushes).
    int saveCount() const { return saveCount_; }
    const std::filesystem::path& path() const { return path_; }
    // True when values live in memory only: no file was given, or the file was refused.
    bool memoryOnly() const { return path_.empty() || refused_; }

private:
    void Load();
    void Refuse(const std::string& why);
    bool WriteFile();
    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    int saveCount_ = 0;
    bool refused_ = false;  // the file or its folder must not be touched; memory only
};

}  // namespace platform
