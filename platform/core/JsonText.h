#pragma once
// JSON from outside (the preference file, ads.json, a key-binding value, a replay): parsed with
// a bounded depth, and shown in messages only in part.
//
// nlohmann-json parses without recursion, but printing, comparing or copying a value recurses
// once per level: a value nested 50,000 deep (100 kB of brackets) would overflow the stack the
// first time anything printed it. No file the game reads needs more than a few levels.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

constexpr int kMaxJsonDepth = 64;
// How much of a foreign value or key a message quotes.
constexpr std::size_t kMaxQuoted = 80;

// Empty on success (`out` holds the value), else why, to follow the thing's name in a line:
// "is nested deeper than 64 levels", "is not valid JSON (at byte 12)". `out` is then null.
// Bytes are counted from `firstByte` (for a piece cut from a larger text).
std::string ParseJson(std::string_view text, nlohmann::json& out, int maxDepth = kMaxJsonDepth,
                      std::size_t firstByte = 0);

// `text` cut to about `max` bytes at a character boundary, with "..." when cut.
std::string Excerpt(std::string_view text, std::size_t max = kMaxQuoted);
// A value as JSON text for a message (bytes that are not UTF-8 as U+FFFD), cut the same way.
std::string Shown(const nlohmann::json& value, std::size_t max = kMaxQuoted);
// A key or a piece of text in quotes for a message: "\"" + Excerpt(text) + "\"".
std::string Quoted(std::string_view text, std::size_t max = kMaxQuoted);

}  // namespace platform
