/*
 * Checks which player names are accepted and in what form they are stored, and which install ids
 * are valid. Both tests pass tables of inputs straight to the functions, with no server or
 * database running. An empty stored name stands for a refusal.
 */
#include <gtest/gtest.h>

#include "server/Names.h"

namespace {

TEST(ServerNames, TheBoardsRule) {
    // Some literals are split after a hex escape because a following letter such as b would be
    // read as part of the escape. Length counts composed characters: A, U+030A and b make two,
    // refused like "ab".
    struct Case {
        const char* in;
        const char* stored;  // empty: refused
    } cases[] = {
        {"Ada", "Ada"},
        {"sixteen chars ok", "sixteen chars ok"},
        {"seventeen chars!!", ""},
        {"ab", ""},
        {"A\xcc\x8a"
         "b",
         ""},  // two characters once composed (Å b)
        {"A\xcc\x8a"
         "bc",
         "\xc3\x85"
         "bc"},                                                                            // stored composed
        {"\xe3\x83\x8f\xe3\x83\xab\xe3\x82\xad", "\xe3\x83\x8f\xe3\x83\xab\xe3\x82\xad"},  // ハルキ
        {" Ada", ""},
        {"Ada ", ""},
        {"A\tda", ""},
        {"Ad\x7f"
         "a",
         ""},
        {"Ad\xe2\x80\xae"
         "a",
         ""},  // U+202E right-to-left override
        {"Ad\xe2\x81\xa6"
         "a",
         ""},  // U+2066 left-to-right isolate
        {"Ad\xe2\x80\x8f"
         "a",
         ""},  // U+200F right-to-left mark
        {"Ad\xff"
         "a",
         ""},  // not UTF-8
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(server::CheckName(c.in, why), c.stored) << c.in;
        // A reason must be given exactly when the name is refused.
        EXPECT_EQ(why.empty(), *c.stored != 0) << c.in;
    }
}

TEST(ServerNames, InstallIds) {
    EXPECT_TRUE(server::IsInstallId("0123456789abcdef0123456789abcdef"));
    for (const char* bad : {"", "0123456789ABCDEF0123456789abcdef", "0123456789abcdef0123456789abcde",
                            "0123456789abcdef0123456789abcdef0", "0123456789abcdef0123456789abcdeg"})
        EXPECT_FALSE(server::IsInstallId(bad)) << bad;
}

}  // namespace
