#pragma once
// The preference store: integer, decimal and string values under string keys, kept in memory and
// written to a JSON file by an explicit Save.
//
// The file is outside input: a damaged file never costs more than what is damaged. A value that
// does not parse, or of another kind, drops that key only (one line each), and the file as it
// was is kept beside it; a file that is not a JSON object at all is set aside and defaults are
// used; of a file larger than kMaxFileBytes the keys in its first kMaxFileBytes are kept.
// Every set-aside copy gets a name of its own. A path that is not a regular file, a file that
// cannot be read and a folder that another user could tamper with are never touched: one line,
// then the store keeps to memory.
//
// Two games may share one file: Save re-reads it under a lock and merges (see Merge).

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

    // A value of another kind under the key reads as `fallback`, with one line the first time.
    int GetInt(std::string_view key, int fallback = 0) const;
    void SetInt(std::string_view key, int value);
    // A whole number stored under the key reads as a decimal too.
    float GetFloat(std::string_view key, float fallback = 0) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // Text that is not UTF-8 is kept as given in memory and saved with U+FFFD in place of the
    // bad bytes.
    void SetString(std::string_view key, std::string value);
    // Text that is a JSON object or list, kept in the file as JSON rather than as a string;
    // GetString reads it back. A file's object or list value under any key reads this way.
    void SetJson(std::string_view key, std::string json);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // What Save does with a key whose value another game saved to the file since this one last
    // read or wrote it. A value this game did not change is always taken from the file.
    enum class Merge {
        Own,      // this game's change wins (the default)
        Highest,  // the higher of the two, whatever this game holds (a best score, an unlock)
        Counter,  // this game's value if the file's is unchanged, else the higher (lives, coins)
    };
    // `pattern` is a key, or a prefix followed by '*' ("ul-song-*").
    void SetMerge(std::string_view pattern, Merge rule);

    // Under an advisory lock (flock on `<file>.lock` beside it): re-reads the file, merges, and
    // writes atomically: a temporary file of its own name in the same folder, flushed, then
    // renamed over the old one, so a reader sees the old or the new file whole. Memory then
    // holds what was written. Returns false (and logs) when the file cannot be written; memory
    // is unchanged. Never throws.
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
    using Values = std::map<std::string, Value, std::less<>>;
    void Load();
    void Refuse(const std::string& why);
    bool PrepareFolder();
    bool WriteFile(const Values& values, const std::set<std::string, std::less<>>& json);
    Merge RuleFor(std::string_view key) const;
    void Store(std::string_view key, Value value);
    void WrongKind(std::string_view key, const Value& v, const char* wanted,
                   const std::string& fallback) const;
    std::filesystem::path path_;
    Values values_;
    std::set<std::string, std::less<>> json_;  // keys whose text is kept in the file as JSON
    Values base_;                              // the file as this game last read or wrote it
    std::vector<std::pair<std::string, Merge>> merge_;
    mutable std::set<std::string, std::less<>> warned_;  // keys already reported of the wrong kind
    int saveCount_ = 0;
    bool refused_ = false;  // the file or its folder must not be touched; memory only
};

}  // namespace platform
