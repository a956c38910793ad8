#pragma once
// UTF-8 checks for text that comes from outside (file names, preference values, addresses)
// before it reaches JSON, which accepts nothing else, or another program.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::Utf8 {

// Length of the well-formed sequence that starts at `at` (1 to 4), with its code point in
// `cp`; 0 when the bytes there are not UTF-8 (stray continuation, overlong form, surrogate,
// beyond U+10FFFF, cut short).
size_t Next(std::string_view s, size_t at, char32_t& cp);
bool IsValid(std::string_view s);
// Every byte that is not part of a well-formed sequence becomes U+FFFD.
std::string Sanitize(std::string_view s);

}  // namespace platform::Utf8
