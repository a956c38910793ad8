/*
 * Decodes UTF-8 one sequence at a time; the check and the repair both step through the text with
 * Next and treat its 0 as a bad byte.
 */
#include "platform/core/Utf8.h"

namespace platform::Utf8 {

// `at` must be below s.size(), as the first byte is read without a check.
size_t Next(std::string_view s, size_t at, char32_t& cp) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b = byte(at);
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    size_t len = 0;
    char32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
        len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (at + len > s.size()) return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC builds 0x2, 0x82, then 0x20AC.
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    // min catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool IsValid(std::string_view s) {
    char32_t cp = 0;
    for (size_t i = 0; i < s.size();) {
        size_t n = Next(s, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    char32_t cp = 0;
    for (size_t i = 0; i < s.size();) {
        size_t n = Next(s, i, cp);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a good sequence right after it is still found.
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace platform::Utf8
