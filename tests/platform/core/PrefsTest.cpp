#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace fs = std::filesystem;
using platform::Excerpt;

namespace {
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("ticles-prefs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Every log line of one level written while `f` runs.
template <class F>
std::vector<std::string> LinesOf(platform::LogLevel level, F&& f) {
    std::vector<std::string> lines;
    platform::Log::SetCapture([&](platform::LogLevel l, std::string_view m) {
        if (l == level) lines.emplace_back(m);
    });
    f();
    platform::Log::SetCapture(nullptr);
    return lines;
}

// The folder's entries other than the lock file that saves take turns on.
long Entries(const fs::path& dir) {
    long n = 0;
    for (auto& e : fs::directory_iterator(dir)) n += e.path().extension() != ".lock";
    return n;
}

std::vector<fs::path> KeptCopies(const fs::path& dir) {
    std::vector<fs::path> kept;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) kept.push_back(e.path());
    return kept;
}
}  // namespace

TEST(Prefs, ValuesRoundTripThroughTheFile) {
    TempDir dir;
    fs::path file = dir.path / "sub" / "prefs.json";
    {
        platform::Prefs p(file);
        EXPECT_EQ(p.GetInt("best"), 0);
        EXPECT_EQ(p.GetString("selectedSong", "default"), "default");
        p.SetInt("best", 12);
        p.SetString("selectedSong", "nightdrive");
        ASSERT_TRUE(p.Save());
    }
    platform::Prefs q(file);
    EXPECT_EQ(q.GetInt("best"), 12);
    EXPECT_EQ(q.GetString("selectedSong"), "nightdrive");
    EXPECT_EQ(q.GetInt("selectedSong", -1), -1);  // a string is not read as an int
    // The folder it made is private to the user, and no temporary file is left behind.
    auto perms = fs::status(file.parent_path()).permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_EQ(Entries(file.parent_path()), 1);
}

TEST(Prefs, UnsavedChangesNeverReachTheFile) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json";
    platform::Prefs p(file);
    p.SetInt("lives", 3);
    ASSERT_TRUE(p.Save());
    p.SetInt("lives", 9);  // the process dies before the next save
    platform::Prefs q(file);
    EXPECT_EQ(q.GetInt("lives"), 3);
}

TEST(Prefs, CorruptFilesAreMovedAsideAndDefaultsUsed) {
    const std::vector<std::string> corrupt = {"{not json", "[1,2,3]", "{\"best\": \"\xff\"}",
                                              std::string("\0\xff\x01", 3)};
    for (const std::string& text : corrupt) {
        TempDir dir;
        fs::path file = dir.path / "prefs.json";
        std::ofstream(file, std::ios::binary) << text;
        std::vector<std::string> warnings;
        platform::Log::SetCapture([&](platform::LogLevel l, std::string_view m) {
            if (l == platform::LogLevel::Warning) warnings.emplace_back(m);
        });
        platform::Prefs p(file);
        platform::Log::SetCapture(nullptr);
        EXPECT_EQ(p.GetInt("best"), 0) << text;
        ASSERT_EQ(warnings.size(), 1u) << text;
        EXPECT_NE(warnings[0].find("moved to"), std::string::npos);
        // The damaged file is kept, byte for byte, beside the new location.
        int kept = 0;
        for (auto& e : fs::directory_iterator(dir.path)) {
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) != 0) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string back((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(back, text);
            ++kept;
        }
        EXPECT_EQ(kept, 1);
        p.SetInt("best", 4);
        EXPECT_TRUE(p.Save());
        EXPECT_EQ(platform::Prefs(file).GetInt("best"), 4);
    }
}

TEST(Prefs, SaveIntoAnUnwritablePlaceFailsAndKeepsMemory) {
    platform::Prefs p("/proc/ticles-cannot-write-here/prefs.json");
    p.SetInt("best", 5);
    platform::Log::SetCapture([](platform::LogLevel, std::string_view) {});
    EXPECT_FALSE(p.Save());
    platform::Log::SetCapture(nullptr);
    EXPECT_EQ(p.GetInt("best"), 5);
}

// A link planted where a temporary name could be must never be written through.
TEST(Prefs, SaveNeverWritesThroughALinkPlantedInTheFolder) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json", victim = dir.path / "victim";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, dir.path / "prefs.json.tmp");
    platform::Prefs p(file);
    p.SetInt("best", 3);
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Slurp(victim), "precious");
    EXPECT_EQ(platform::Prefs(file).GetInt("best"), 3);
}

// Another user's folder, or one anyone may write into, could have the file swapped under us:
// one line, then memory only. A sticky folder such as /tmp stops others replacing our files.
TEST(Prefs, FoldersOthersCanTamperWithAreRefused) {
    struct Case {
        fs::perms perms;
        uid_t owner;  // 0: leave as made
        bool refused;
    };
    std::vector<Case> cases = {{fs::perms::owner_all, 0, false},
                               {fs::perms::all, 0, true},
                               {fs::perms::owner_all | fs::perms::group_all, 0, true},
                               {fs::perms::all | fs::perms::sticky_bit, 0, false}};
    if (::geteuid() == 0) cases.push_back({fs::perms::owner_all, 65534, true});
    for (const Case& c : cases) {
        TempDir dir;
        fs::path folder = dir.path / "ticles", file = folder / "prefs.json";
        fs::create_directories(folder);
        std::ofstream(file) << R"({"best": 4})";
        fs::permissions(folder, c.perms);
        if (c.owner) {
            ASSERT_EQ(::chown(folder.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
        }
        std::unique_ptr<platform::Prefs> p;
        auto errors = LinesOf(platform::LogLevel::Error, [&] {
            p = std::make_unique<platform::Prefs>(file);
            p->SetInt("best", 9);
            p->Save();
        });
        EXPECT_EQ(p->memoryOnly(), c.refused) << static_cast<int>(c.perms);
        EXPECT_EQ(errors.size(), c.refused ? 1u : 0u);
        EXPECT_EQ(Slurp(file), c.refused ? R"({"best": 4})" : "{\n  \"best\": 9\n}\n");
        // The game still plays with what it has.
        EXPECT_EQ(p->GetInt("best"), 9);
    }
}

// --prefs may name anything: only a regular file is read, and only a regular file is set aside.
TEST(Prefs, APathThatIsNotARegularFileIsLeftAlone) {
    TempDir dir;
    fs::path folder = dir.path / "folder", fifo = dir.path / "fifo";
    fs::create_directories(folder);
    std::ofstream(folder / "inside") << "keep";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // opening it for reading would block
    for (const fs::path& path : {folder, fifo}) {
        std::unique_ptr<platform::Prefs> p;
        auto errors = LinesOf(platform::LogLevel::Error, [&] {
            p = std::make_unique<platform::Prefs>(path);
            p->SetInt("lives", 2);
            EXPECT_TRUE(p->Save());
        });
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_NE(errors[0].find("not a regular file"), std::string::npos) << errors[0];
        EXPECT_TRUE(p->memoryOnly());
    }
    EXPECT_EQ(Slurp(folder / "inside"), "keep");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(KeptCopies(dir.path).empty());
}

// A file that cannot be read is not a damaged file: it is never replaced. Run in a child with
// the rights of an ordinary user, since root reads everything.
TEST(Prefs, AFileThatCannotBeReadIsNeverReplaced) {
    TempDir dir;
    fs::permissions(dir.path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    fs::path file = dir.path / "prefs.json";
    std::ofstream(file) << R"({"best": 40})";
    fs::permissions(file, fs::perms::none);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(10);
        platform::Log::SetCapture([](platform::LogLevel, std::string_view) {});
        platform::Prefs p(file);
        p.SetInt("best", 1);
        bool saved = p.Save();
        ::_exit(p.memoryOnly() && saved && p.GetInt("best") == 1 ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(Slurp(file), R"({"best": 40})");
    EXPECT_TRUE(KeptCopies(dir.path).empty());
}

// One value that does not parse, or of the wrong kind, costs that key only, wherever it is in
// the file; the file as it was is kept once, and the cleaned file is written back so the next
// start reads cleanly. No line quotes more than a little of what it refuses.
TEST(Prefs, AnUnexpectedValueCostsOnlyItsOwnKey) {
    struct Case {
        std::string text;
        int best, lives;
        bool hasX;
    };
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    const std::string longText = std::string(5000, 'q');
    const Case cases[] = {
        {R"({"x": true, "best": 7, "lives": 2, "selectedSong": "a"})", 7, 2, false},
        {R"({"best": null, "lives": 2, "selectedSong": "a"})", 0, 2, false},
        {R"({"best": 99999999999, "lives": 2, "selectedSong": "a"})", INT_MAX, 2, false},
        {R"({"best": 7, "lives": -99999999999, "selectedSong": "a"})", 7, INT_MIN, false},
        {R"({"best": 7, "x": NaN, "lives": 2, "selectedSong": "a"})", 7, 2, false},
        {R"({"best": 7, "x": 1e400, "lives": 2, "selectedSong": "a"})", 7, 2, false},
        {R"({"best": 7, "x": -Infinity, "lives": 2, "selectedSong": "a"})", 7, 2, false},
        {R"({"best": 7, "x": [1, 2}, "lives": 2, "selectedSong": "a"})", 7, 2, false},
        {R"({"best": 7, "x": , "lives": 2, "selectedSong": "a"})", 7, 2, false},
        {R"({"best": 7, "x": ")" + longText + "\xff" + R"(", "lives": 2, "selectedSong": "a"})", 7, 2, false},
        {R"({"best": 7, "x": )" + deep + R"(, "lives": 2, "selectedSong": "a"})", 7, 2, false},
        {R"({"best": 7, ")" + longText + R"(" 3, "lives": 2, "selectedSong": "a"})", 7, 2, false},
        {R"({"best": 7, "lives": 2, "selectedSong": "a"} trailing)", 7, 2, false},
        {R"({"best": 7, "lives": 2, "selectedSong": "a")", 7, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Excerpt(c.text));
        TempDir dir;
        fs::path file = dir.path / "prefs.json";
        std::ofstream(file, std::ios::binary) << c.text;
        std::unique_ptr<platform::Prefs> p;
        auto warnings =
            LinesOf(platform::LogLevel::Warning, [&] { p = std::make_unique<platform::Prefs>(file); });
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_LT(warnings[0].size(), 400u) << warnings[0];
        EXPECT_EQ(p->GetInt("best"), c.best);
        EXPECT_EQ(p->GetInt("lives"), c.lives);
        EXPECT_EQ(p->GetString("selectedSong"), "a");
        EXPECT_EQ(p->HasKey("x"), c.hasX);
        auto kept = KeptCopies(dir.path);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Slurp(kept[0]), c.text);
        auto again = LinesOf(platform::LogLevel::Warning,
                             [&] { EXPECT_EQ(platform::Prefs(file).GetInt("best"), c.best); });
        EXPECT_TRUE(again.empty());
        EXPECT_EQ(KeptCopies(dir.path).size(), 1u);
    }
}

// Objects and lists (the key bindings) are kept as their JSON text, and go back to the file as
// JSON, not as a quoted string.
TEST(Prefs, ObjectsAndListsAreKeptAsJson) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json";
    std::ofstream(file) << R"({"key_bindings": {"jump": ["W", "Up"]}, "lives": [2], "best": 3})";
    auto warnings = LinesOf(platform::LogLevel::Warning, [&] {
        platform::Prefs p(file);
        EXPECT_EQ(p.GetString("key_bindings"), R"({"jump":["W","Up"]})");
        EXPECT_EQ(p.GetInt("best"), 3);
        EXPECT_TRUE(p.Save());
        p.SetJson("mine", R"({"a":[1]})");
        EXPECT_TRUE(p.Save());
    });
    EXPECT_TRUE(warnings.empty());
    nlohmann::json back = nlohmann::json::parse(Slurp(file));
    EXPECT_EQ(back["key_bindings"], nlohmann::json::parse(R"({"jump": ["W", "Up"]})"));
    EXPECT_EQ(back["lives"], nlohmann::json::array({2}));
    EXPECT_EQ(back["mine"]["a"][0], 1);
}

// A value of another kind than the game reads reads as the default, with one line per key
// however often it is read, and a line again after the key is stored and damaged anew.
TEST(Prefs, AValueOfTheWrongKindIsReportedOnceWhenRead) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json";
    std::ofstream(file) << R"({"music_volume": "loud", "audio_offset_ms": 12.5, "big": 1e308,
                             "fullscreen": "yes", "reduce_flashing": 0.5, "best": 1e308, "song": 4})";
    platform::Prefs p(file);
    auto warnings = LinesOf(platform::LogLevel::Warning, [&] {
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(p.GetFloat("music_volume", 1), 1);
            EXPECT_EQ(p.GetInt("audio_offset_ms", 0), 0);
            EXPECT_EQ(p.GetInt("big", 0), 0);
            EXPECT_EQ(p.GetInt("fullscreen", 0), 0);
            EXPECT_EQ(p.GetInt("reduce_flashing", 1), 1);
            EXPECT_EQ(p.GetInt("best", 0), 0);
            EXPECT_EQ(p.GetString("song", "default"), "default");
        }
    });
    ASSERT_EQ(warnings.size(), 7u);
    EXPECT_NE(warnings[0].find("\"music_volume\" = \"loud\" is not a number: using 1"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("\"audio_offset_ms\" = 12.5 is not a whole number: using 0"),
              std::string::npos)
        << warnings[1];
    p.SetInt("best", 4);
    EXPECT_EQ(p.GetInt("best"), 4);
    EXPECT_TRUE(LinesOf(platform::LogLevel::Warning, [&] { p.GetInt("best"); }).empty());
}

// Decimals (the player's volumes) are values of their own kind: kept, read back, and not whole
// numbers. A whole number reads as a decimal too.
TEST(Prefs, DecimalsRoundTripAndAreNotWholeNumbers) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json";
    std::ofstream(file) << R"({"x": 1.5, "best": 7.0, "lives": 2})";
    auto warnings = LinesOf(platform::LogLevel::Warning, [&] {
        platform::Prefs p(file);
        EXPECT_FLOAT_EQ(p.GetFloat("x"), 1.5f);
        EXPECT_EQ(p.GetInt("best", -1), -1);
        EXPECT_FLOAT_EQ(p.GetFloat("lives"), 2.0f);
        p.SetFloat("music_volume", 0.8f);
        ASSERT_TRUE(p.Save());
    });
    ASSERT_EQ(warnings.size(), 1u);  // best read as a whole number
    EXPECT_NE(warnings[0].find("\"best\" = 7.0 is not a whole number"), std::string::npos) << warnings[0];
    EXPECT_NE(Slurp(file).find("\"music_volume\": 0.8"), std::string::npos) << Slurp(file);
    EXPECT_FLOAT_EQ(platform::Prefs(file).GetFloat("music_volume"), 0.8f);
}

TEST(Prefs, KeptCopiesAreNeverOverwritten) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json";
    const std::vector<std::string> texts = {"{first", "{second", "{third"};
    platform::Log::SetCapture([](platform::LogLevel, std::string_view) {});
    for (const std::string& t : texts) {
        std::ofstream(file) << t;
        platform::Prefs p(file);
    }
    platform::Log::SetCapture(nullptr);
    std::vector<std::string> kept;
    for (const fs::path& k : KeptCopies(dir.path)) kept.push_back(Slurp(k));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"{first", "{second", "{third"}));
}

// Only the first megabyte is read: the keys in it are kept, the file is moved aside whole and a
// clean one written. A file of nothing but one huge value starts from defaults.
TEST(Prefs, AFileOverOneMegabyteKeepsTheKeysOfItsFirstMegabyte) {
    const std::string pad(platform::Prefs::kMaxFileBytes, 'x');
    struct Case {
        std::string text;
        int best;
        size_t lines;
    };
    const Case cases[] = {{R"({"best": 5, "selectedSong": "a", "pad": ")" + pad + R"(", "lives": 2})", 5, 2},
                          {R"({"pad": ")" + pad + R"(", "best": 5})", 0, 1}};
    for (const Case& c : cases) {
        TempDir dir;
        fs::path file = dir.path / "prefs.json";
        std::ofstream(file) << c.text;
        std::unique_ptr<platform::Prefs> p;
        auto warnings =
            LinesOf(platform::LogLevel::Warning, [&] { p = std::make_unique<platform::Prefs>(file); });
        ASSERT_EQ(warnings.size(), c.lines);
        EXPECT_NE(warnings[0].find("larger than 1 MB"), std::string::npos) << warnings[0];
        for (const std::string& w : warnings) EXPECT_LT(w.size(), 400u);
        EXPECT_EQ(p->GetInt("best"), c.best);
        EXPECT_FALSE(p->HasKey("pad"));
        auto kept = KeptCopies(dir.path);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(fs::file_size(kept[0]), c.text.size());
        EXPECT_EQ(fs::exists(file), c.best != 0);
        if (c.best) {
            EXPECT_EQ(platform::Prefs(file).GetString("selectedSong"), "a");
        }
    }
}

TEST(Prefs, TextThatIsNotUtf8IsSavedWithReplacements) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json";
    platform::Prefs p(file);
    p.SetString("selectedSong",
                "night\xff"
                "drive");
    p.SetInt("best", 2);
    EXPECT_NO_THROW(EXPECT_TRUE(p.Save()));
    EXPECT_EQ(p.GetString("selectedSong"),
              "night\xff"
              "drive");  // memory keeps what it was given
    platform::Prefs q(file);
    EXPECT_EQ(q.GetString("selectedSong"),
              "night\xEF\xBF\xBD"
              "drive");
    EXPECT_EQ(q.GetInt("best"), 2);
}

// Two games saving one file at once: no save fails, and a reader at any moment sees a whole
// file, the old one or the new one.
TEST(Prefs, TwoGamesSavingOneFileAtOnce) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json";
    constexpr int kSaves = 200;
    std::vector<pid_t> games;
    for (int g = 0; g < 2; ++g) {
        pid_t pid = ::fork();
        if (pid == 0) {
            int failed = 0;
            platform::Prefs p(file);
            for (int i = 1; i <= kSaves; ++i) {
                p.SetInt("game" + std::to_string(g), i);
                p.SetString("pad", std::string(static_cast<size_t>(i % 7) * 500, 'p'));
                if (!p.Save()) ++failed;
            }
            ::_exit(failed > 100 ? 100 : failed);
        }
        games.push_back(pid);
    }
    int reads = 0, broken = 0;
    for (;;) {
        bool running = false;
        for (pid_t pid : games) {
            siginfo_t info{};
            running = running ||
                      (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                       info.si_pid == 0);
        }
        if (!running) break;
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;  // before the first save
        std::string text((std::istreambuf_iterator<char>(in)), {});
        ++reads;
        if (!nlohmann::json::parse(text, nullptr, false).is_object()) ++broken;
    }
    for (pid_t pid : games) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves";
    }
    EXPECT_GT(reads, 0);
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    platform::Prefs last(file);
    // Each save re-read the other game's under the lock: neither game's last value was lost.
    EXPECT_EQ(last.GetInt("game0"), kSaves);
    EXPECT_EQ(last.GetInt("game1"), kSaves);
    EXPECT_EQ(Entries(dir.path), 1);  // no temporaries left
}

// A game killed in the middle of a save leaves its temporary; the next start clears those that
// no save in progress can own.
TEST(Prefs, TemporariesLeftByAKilledSaveAreClearedLater) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json", stale = dir.path / "prefs.json.tmp-AbC123",
             fresh = dir.path / "prefs.json.tmp-XyZ789", other = dir.path / "notes.tmp-AbC123";
    for (const fs::path& f : {stale, fresh, other}) std::ofstream(f) << "{";
    for (const fs::path& f : {stale, other})
        fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    platform::Prefs p(file);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));  // may be a save of another game right now
    EXPECT_TRUE(fs::exists(other));
}

// Two games on one file, each saving what it holds: a save merges what the other saved since.
TEST(Prefs, ASaveMergesWhatAnotherGameSavedMeanwhile) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json";
    std::ofstream(file)
        << R"({"best": 5, "lives": 3, "coins": 10, "music_volume": 1.0, "selectedSong": "a"})";
    auto open = [&] {
        auto p = std::make_unique<platform::Prefs>(file);
        p->SetMerge("best", platform::Prefs::Merge::Highest);
        p->SetMerge("ul-song-*", platform::Prefs::Merge::Highest);
        p->SetMerge("lives", platform::Prefs::Merge::Counter);
        p->SetMerge("coins", platform::Prefs::Merge::Counter);
        return p;
    };
    auto a = open(), b = open();
    a->SetInt("best", 10);
    a->SetInt("ul-song-x", 1);
    a->SetFloat("music_volume", 0.3f);
    a->SetInt("lives", 2);  // spent one
    a->SetInt("coins", 4);  // spent some
    ASSERT_TRUE(a->Save());
    b->SetInt("best", 7);  // its own best, lower than the other game's
    b->SetInt("ul-song-y", 1);
    b->SetString("selectedSong", "b");
    b->SetInt("coins", 12);  // earned some
    ASSERT_TRUE(b->Save());
    platform::Prefs file1(file);
    EXPECT_EQ(file1.GetInt("best"), 10);
    EXPECT_EQ(file1.GetInt("ul-song-x"), 1);
    EXPECT_EQ(file1.GetInt("ul-song-y"), 1);
    EXPECT_FLOAT_EQ(file1.GetFloat("music_volume"), 0.3f);  // b never changed it
    EXPECT_EQ(file1.GetString("selectedSong"), "b");
    EXPECT_EQ(file1.GetInt("lives"), 2);   // only a changed it
    EXPECT_EQ(file1.GetInt("coins"), 12);  // both did: the larger
    // The saving game now holds what it wrote; a stale lower best it sets later is no loss.
    EXPECT_EQ(b->GetInt("best"), 10);
    a->SetInt("best", 8);
    ASSERT_TRUE(a->Save());
    EXPECT_EQ(platform::Prefs(file).GetInt("best"), 10);
    // A lone game's own spending is kept.
    a->SetInt("lives", 1);
    ASSERT_TRUE(a->Save());
    EXPECT_EQ(platform::Prefs(file).GetInt("lives"), 1);
}

// Two processes taking turns to save, each with the best it knows, which is often behind the
// other's: the file's best never goes down, and every unlock of either is kept.
TEST(Prefs, TwoGamesSavingInTurnNeverLowerTheBest) {
    TempDir dir;
    fs::path file = dir.path / "prefs.json";
    constexpr int kRounds = 40;
    int go[2][2], done[2][2];
    std::vector<pid_t> games;
    for (int g = 0; g < 2; ++g) {
        ASSERT_EQ(::pipe(go[g]), 0);
        ASSERT_EQ(::pipe(done[g]), 0);
        pid_t pid = ::fork();
        if (pid == 0) {
            platform::Prefs p(file);
            p.SetMerge("best", platform::Prefs::Merge::Highest);
            p.SetMerge("ul-*", platform::Prefs::Merge::Highest);
            int best = p.GetInt("best");  // as the game keeps it: read once, raised by its own runs
            char c;
            for (int r = 0; r < kRounds && ::read(go[g][0], &c, 1) == 1; ++r) {
                int score = (r * 7 + g * 13) % 50 + r;
                if (score > best) {
                    best = score;
                    p.SetInt("best", best);
                }
                p.SetInt("ul-" + std::to_string(g) + "-" + std::to_string(r), 1);
                c = p.Save() ? 1 : 0;
                if (::write(done[g][1], &c, 1) != 1) ::_exit(2);
            }
            ::_exit(0);
        }
        games.push_back(pid);
    }
    int highest = 0, wentDown = 0, failed = 0;
    for (int r = 0; r < kRounds; ++r) {
        for (int g = 0; g < 2; ++g) {
            char c = 1;
            ASSERT_EQ(::write(go[g][1], &c, 1), 1);
            ASSERT_EQ(::read(done[g][0], &c, 1), 1);
            failed += c == 0;
            platform::Prefs now(file);
            int best = now.GetInt("best");
            wentDown += best < highest;
            highest = std::max(highest, best);
            for (int h = 0; h <= r; ++h)
                for (int k = 0; k < 2; ++k)
                    if (k <= g || h < r) {
                        EXPECT_EQ(now.GetInt("ul-" + std::to_string(k) + "-" + std::to_string(h)), 1);
                    }
        }
    }
    for (pid_t pid : games) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(wentDown, 0);
    int expected = 0;
    for (int r = 0; r < kRounds; ++r)
        for (int g = 0; g < 2; ++g) expected = std::max(expected, (r * 7 + g * 13) % 50 + r);
    EXPECT_EQ(highest, expected);
}
