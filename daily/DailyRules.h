#pragma once
// What the game checks before it talks to the daily server (the server checks again and has
// the last word): a player's name, the install id, the body of a submission.

#include <string>
#include <string_view>

namespace replay {
struct Replay;
}

namespace daily {

inline constexpr int kMinNameChars = 3;
inline constexpr int kMaxNameChars = 16;

// Empty when `name` is a name the board accepts: UTF-8, 3 to 16 characters, no control or
// bidirectional characters, no space at either end; else one line saying what is wrong.
std::string CheckName(std::string_view name);
// 32 lowercase hex digits from the system's random source: this install, on the board.
std::string NewInstallId();
bool IsInstallId(std::string_view id);

// The body of POST /v1/runs: the replay's own text inside, byte for byte, so that the server
// hashes what was recorded.
std::string SubmissionBody(const std::string& day, const std::string& install, const std::string& name,
                           const replay::Replay& run);

}  // namespace daily
