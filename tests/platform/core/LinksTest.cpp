/*
 * Feeds tables of addresses to the link checks and compares each verdict with the expected one.
 * The first test goes through Open with a recording opener installed, so it sees both the returned
 * verdict and what got past the check. The second asks IsAllowed directly and needs no opener.
 */
#include <gtest/gtest.h>

#include "platform/core/Links.h"
#include "platform/core/Log.h"

TEST(Links, OnlyKnownSchemesReachTheOpener) {
    std::vector<std::string> opened;
    // Returning true makes a false from Open mean a refused address, not an opener that failed.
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
    // The opener captures the local vector by reference, so it must be taken out before the test
    // returns.
    platform::Links::SetOpener(nullptr);
    // Five rows expect true, so a count of five shows that the refused ones never got here.
    EXPECT_EQ(opened.size(), 5u);
}

TEST(Links, HiddenCharactersAndAddressesWithoutAHostAreRefused) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // A \x escape takes in every hex digit after it. "\x85next" works because n is not one; a
    // following letter from a to f would become part of the escape.
    const Case cases[] = {
        {"https://example.com:8443/a?b#c", true},
        {"https://user@example.com/", true},
        {"http://[::1]/", true},
        // Text that shows one address and opens another, or that another program may cut.
        {"https://example.com/\u202Egpj.exe", false},  // right-to-left override
        {"https://example.com/\u2067x", false},        // right-to-left isolate
        {"https://example.com/\u200F", false},         // right-to-left mark
        {"https://example.com/\xC2\x85next", false},   // C1 next line
        {"https://example.com/\x9b", false},           // a bare C1 byte is not UTF-8 either
        {"https://example.com/\x7f", false},
        // An http address must name a host.
        {"http:", false},
        {"https:", false},
        {"http://", false},
        {"https:///path", false},
        {"http://user@/x", false},
        {"https://:443/", false},
        {"http:example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::Links::IsAllowed(c.url), c.allowed) << c.url;
}
