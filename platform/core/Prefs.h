#pragma once
// The preference store: integer and string values under string keys, kept in memory and
// written to a JSON file by an explicit Save.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class Prefs {
public:
    // An empty path keeps everything in memory (Save does nothing).
    explicit Prefs(std::filesystem::path file = {});

    // $XDG_DATA_HOME/ticles/prefs.json, or ~/.local/share/ticles/prefs.json.
    static std::filesystem::path DefaultPath();
    // The game's folder under the user's data directory ($XDG_DATA_HOME/ticles, or
    // ~/.local/share/ticles); empty when neither variable is set.
    static std::filesystem::path UserDataDir();

    int GetInt(std::string_view key, int fallback = 0) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetString(std::string_view key, std::string value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes atomically: a temporary file in the same folder, flushed, then renamed over the
    // old one. Returns false (and logs) when the file cannot be written; memory is unchanged.
    bool Save();
    // Number of successful saves so far (tests check where the game flushes).
    int saveCount() const { return saveCount_; }
    const std::filesystem::path& path() const { return path_; }

private:
    void Load();
    using Value = std::variant<int, std::string>;
    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    int saveCount_ = 0;
};

}  // namespace platform
