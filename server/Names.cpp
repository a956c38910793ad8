/*
 * Decides whether a player's name is acceptable and gives it in one normal form. CheckName tests
 * the raw bytes first, then normalises, and applies the length, character and space rules to the
 * normalised text. The first rule that fails sets `why` and returns an empty string.
 */
#include "server/Names.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace server {

namespace {
constexpr int kMinName = 3, kMaxName = 16;

bool IsBidiControl(UChar32 c) {
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// U8_NEXT advances `i` itself and yields a negative value for an ill-formed sequence.
bool ValidUtf8(std::string_view s) {
    for (int32_t i = 0, n = static_cast<int32_t>(s.size()); i < n;) {
        UChar32 c;
        U8_NEXT(s.data(), i, n, c);
        if (c < 0) return false;
    }
    return true;
}
}  // namespace

std::string CheckName(std::string_view utf8, std::string& why) {
    // Ill-formed bytes must stop here, as fromUTF8 would quietly turn them into replacement
    // characters. The size test comes first and keeps the cast in ValidUtf8 in range.
    if (utf8.size() > 256 || !ValidUtf8(utf8)) {
        why = "the name is not 3 to 16 characters of UTF-8";
        return {};
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    icu::UnicodeString name;
    if (U_SUCCESS(status)) name = nfc->normalize(icu::UnicodeString::fromUTF8(utf8), status);
    if (U_FAILURE(status)) {
        why = "the name cannot be normalised";
        return {};
    }
    // Counts code points, not UTF-16 units: an emoji stored as a surrogate pair is one, and "e"
    // with a combining acute has already become one.
    const int32_t length = name.countChar32();
    if (length < kMinName || length > kMaxName) {
        why = "the name must be 3 to 16 characters";
        return {};
    }
    for (int32_t i = 0; i < name.length(); i = name.moveIndex32(i, 1)) {
        UChar32 c = name.char32At(i);
        if (u_charType(c) == U_CONTROL_CHAR || IsBidiControl(c)) {
            why = "the name holds a control or bidirectional character";
            return {};
        }
    }
    // The length check guarantees a first and a last character. When the last unit is half of a
    // surrogate pair, char32At gives the whole character.
    if (u_isUWhiteSpace(name.char32At(0)) || u_isUWhiteSpace(name.char32At(name.length() - 1))) {
        why = "the name must not begin or end with a space";
        return {};
    }
    std::string out;
    name.toUTF8String(out);
    return out;
}

}  // namespace server
