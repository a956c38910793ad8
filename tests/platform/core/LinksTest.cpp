#include <gtest/gtest.h>

#include "platform/core/Links.h"
#include "platform/core/Log.h"

TEST(Links, OnlyKnownSchemesReachTheOpener) {
    std::vector<std::string> opened;
    platform::Links::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    platform::Log::SetCapture([](platform::LogLevel, std::string_view) {});
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://example.com", true},
        {"market://details?id=com.example.game", true},
        {"itms-apps://itunes.example.com/app/id1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"; rm -rf ~", false},
        {"", false},
        {"https://example.com/\nsecond-line", false},
        {"-oProxyCommand=evil", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::Links::Open(c.url), c.allowed) << c.url;
    platform::Log::SetCapture(nullptr);
    platform::Links::SetOpener(nullptr);
    EXPECT_EQ(opened.size(), 5u);
}
