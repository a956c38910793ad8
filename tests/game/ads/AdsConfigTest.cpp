// The ads configuration: the scene's values, "ads.json" over them, and what a bad file does.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/ads/AdsControlSO.h"
#include "game/ads/AdsDataSO.h"
#include "game/ads/PolicyDataSO.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Links.h"
#include "platform/core/Log.h"
#include "scene/AdsObjects.h"

namespace {

namespace fs = std::filesystem;

TEST(AdsConfig, DefaultsAreTheNetworksTestUnits) {
    game::AdsDataSO d;
    for (const std::string* id :
         {&d.AndroidIdBanner, &d.AndroidIdInterstitial, &d.AndroidIdReward, &d.AndroidIdRewardInterstitial,
          &d.AndroidIdOpenApp, &d.IOSIdBanner, &d.IOSIdNative})
        EXPECT_TRUE(platform::ads::AdNetwork::IsValidUnitId(*id)) << *id;
    EXPECT_EQ(d.NativeAdsID(), d.OpenAppID());
    EXPECT_EQ(d.IOSIdNative, d.AndroidIdOpenApp);
    EXPECT_FLOAT_EQ(d.MinDelayBetweenInterstitial(), 20);
}

TEST(AdsConfig, AFileOverridesTheSceneAndABadOneChangesNothing) {
    // The process id in the name keeps test runs going on at the same time off each other's file.
    fs::path file = fs::temp_directory_path() / ("ticles-ads-" + std::to_string(::getpid()) + ".json");
    std::vector<std::string> warnings;
    // The callback holds a reference to `warnings`, so it has to be taken off again before that
    // vector goes out of scope.
    platform::Log::SetCapture([&](platform::LogLevel l, std::string_view m) {
        if (l == platform::LogLevel::Warning) warnings.emplace_back(m);
    });
    struct Case {
        const char* text;
        bool applies;
    };
    // Only the first case is accepted. The one with `_colour` pairs a valid setting with an
    // unknown one: the banner must stay enabled, so a file is taken whole or not at all.
    for (const Case& c : {Case{R"({"_minDelayBetweenInterstitial": 5, "_enableBanner": false,
                                   "AndroidIdBanner": "sim-app-pub-1234567890123456/1234567890"})",
                               true},
                          Case{"{not json", false}, Case{R"({"_enableBanner": "no"})", false},
                          Case{R"({"_minDelayBetweenInterstitial": -1})", false},
                          Case{R"({"AndroidIdBanner": "ca-app-pub-1/2"})", false},
                          Case{R"({"_enableBanner": false, "_colour": 3})", false}, Case{"[1, 2]", false}}) {
        SCOPED_TRACE(c.text);
        // The temporary stream truncates the file and closes it at the end of the statement, so
        // the text is on disk before the loader opens it.
        std::ofstream(file) << c.text;
        warnings.clear();
        game::AdsDataSO d;
        scene::LoadAdsOverrides(d, file);
        EXPECT_EQ(d.MinDelayBetweenInterstitial(), c.applies ? 5 : 20);
        EXPECT_EQ(d.BannerEnabled(), !c.applies);
        // A fresh object supplies the expected default id, so the test does not repeat its text.
        EXPECT_EQ(d.BannerID(),
                  c.applies ? "sim-app-pub-1234567890123456/1234567890" : game::AdsDataSO().BannerID());
        EXPECT_EQ(warnings.size(), c.applies ? 0u : 1u) << "one line for a bad file";
    }
    fs::remove(file);
    game::AdsDataSO d;
    scene::LoadAdsOverrides(d, file);  // no file: nothing to say
    // The list is not cleared after the loop and still holds the last bad case's warning; a second
    // one, from the missing file, would make the size 2 and fail.
    EXPECT_TRUE(warnings.empty() || warnings.size() == 1);
    platform::Log::SetCapture(nullptr);
}

// ads.json is read as the preference file is: a regular file of at most 1 MB, opened without
// waiting, parsed to a bounded depth; anything else is one short line and the scene's values.
TEST(AdsConfig, AHostileFileIsOneShortLineAndChangesNothing) {
    fs::path dir = fs::temp_directory_path() / ("ticles-ads-hostile-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // `what` labels the case and also names its file, `make` creates that file, and `says` is a
    // phrase the single warning must contain.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    // Each entry aims at a different refusal. The FIFO has no writer, so an ordinary blocking open
    // for reading would hang the test instead of failing it.
    const Case cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "is not a regular file"},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "is not a regular file"},
        {"300 MB",
         [](const fs::path& f) {
             std::ofstream(f) << "{";
             // 300 << 20 is 314,572,800 bytes, far over the limit, though only one character was
             // written.
             fs::resize_file(f, 300u << 20);  // sparse: costs no disk
         },
         "is larger than 1 MB"},
        {"nested 50,000 deep",
         [](const fs::path& f) {
             // The brackets come to about 100 KB, well under 1 MB, so the depth limit has to
             // refuse this file, not the size limit.
             std::ofstream(f) << R"({"_enableBanner": )" << std::string(50000, '[') << std::string(50000, ']')
                              << "}";
         },
         "is nested deeper than 64 levels"},
        {"a huge unknown name",
         [](const fs::path& f) { std::ofstream(f) << "{\"" << std::string(500000, 'k') << "\": 1}"; },
         "unknown setting"},
        {"a huge bad value",
         [](const fs::path& f) {
             // Half a million characters still fit under the size limit, so the file gets as far
             // as the check of the value's type.
             std::ofstream(f) << R"({"_enableBanner": ")" << std::string(500000, 'v') << "\"}";
         },
         "must be true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path file = dir / c.what;
        c.make(file);
        std::vector<std::string> warnings;
        platform::Log::SetCapture([&](platform::LogLevel l, std::string_view m) {
            // Counts everything from Warning upwards, so a refusal that also logged a line at a
            // higher level would break the count of one.
            if (l >= platform::LogLevel::Warning) warnings.emplace_back(m);
        });
        game::AdsDataSO d;
        scene::LoadAdsOverrides(d, file);
        // Taken off before the checks because `warnings` lives for one pass of the loop and the
        // callback refers to it.
        platform::Log::SetCapture(nullptr);
        EXPECT_TRUE(d.BannerEnabled());
        // An assertion rather than an expectation, since the next lines read `warnings[0]`, which
        // must exist.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
        // Bounds the whole line, so a name or value of 500,000 characters cannot be echoed in
        // full.
        EXPECT_LT(warnings[0].size(), 400u);
    }
    fs::remove_all(dir);
}

TEST(AdsConfig, PolicyLinkAndControlAsset) {
    game::PolicyDataSO p;
    // Both spellings must give the same address: the scheme is added when it is absent and not
    // doubled when it is there.
    for (const char* link : {"https://example.org/privacy", "example.org/privacy"}) {
        p._privacyPolicyLink = link;
        EXPECT_EQ(p.PolicyURL(), "https://example.org/privacy");
    }
    p._privacyPolicyLink = "";
    EXPECT_EQ(p.PolicyURL(), "https://");

    std::vector<std::string> warnings;
    platform::Log::SetCapture([&](platform::LogLevel, std::string_view m) { warnings.emplace_back(m); });
    game::AdsControlSO control;
    // With no data asset attached, validation must do no more than log the one warning, without
    // touching the null pointer.
    control.OnValidate();
    EXPECT_EQ(warnings, std::vector<std::string>{"Ads Data References not set in the Inspector!"});
    control._adsData = std::make_shared<game::AdsDataSO>();
    control._rewardedEnabled = true;
    // Now that there is an asset, validation copies the control's switches into it: rewarded was
    // turned on above and arrives as true, while the untouched banner arrives as false.
    control.OnValidate();
    EXPECT_FALSE(control._adsData->controlBanner);
    EXPECT_TRUE(control._adsData->controlRewarded);
    platform::Log::SetCapture(nullptr);
}

}  // namespace
