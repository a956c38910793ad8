#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace fs = std::filesystem;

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
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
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
    const std::vector<std::string> corrupt = {"{not json", "[1,2,3]", "{\"best\": [1]}", std::string("\0\xff\x01", 3)};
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
