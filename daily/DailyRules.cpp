/*
 * Refuses an unfit name with one line of explanation, makes and recognises install ids, and joins
 * a finished run with its day, install id and name into one JSON text. The functions share no
 * state. SubmissionBody checks none of its arguments, so a name has to have passed CheckName
 * before it gets there.
 */
#include "daily/DailyRules.h"

#include <nlohmann/json.hpp>
#include <random>

#include "platform/core/Utf8.h"
#include "replay/Replay.h"

namespace daily {

namespace {
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}
// Marks that turn the order of the text around: a name could show as someone else's.
bool IsBidiControl(char32_t c) {
    return c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}
bool IsSpace(char32_t c) {
    return c == ' ' || c == 0xa0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200b);
}
}  // namespace

std::string CheckName(std::string_view name) {
    if (!platform::Utf8::IsValid(name)) return "the name is not valid text";
    int count = 0;
    char32_t first = 0, last = 0;
    for (size_t at = 0; at < name.size();) {
        char32_t cp = 0;
        at += platform::Utf8::Next(name, at, cp);
        if (IsControl(cp)) return "the name may not hold control characters";
        if (IsBidiControl(cp)) return "the name may not hold text-direction marks";
        if (count++ == 0) first = cp;
        last = cp;
    }
    // For an empty name first and last are still 0, so the count guard leaves the answer to the
    // length message below.
    if (count > 0 && (IsSpace(first) || IsSpace(last))) return "the name may not start or end with a space";
    if (count < kMinNameChars || count > kMaxNameChars)
        return "the name needs " + std::to_string(kMinNameChars) + " to " + std::to_string(kMaxNameChars) +
               " characters (it has " + std::to_string(count) + ")";
    return {};
}

std::string NewInstallId() {
    std::random_device rd;
    static const char* kHex = "0123456789abcdef";
    std::string id;
    while (id.size() < 32) {
        uint32_t v = rd();
        // Each draw gives eight digits, lowest four bits first: 0x1234abcd adds "dcba4321", so
        // four draws fill the id.
        for (int i = 0; i < 8 && id.size() < 32; ++i, v >>= 4) id += kHex[v & 15];
    }
    return id;
}

bool IsInstallId(std::string_view id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string SubmissionBody(const std::string& day, const std::string& install, const std::string& name,
                           const replay::Replay& run) {
    // dump() adds the quotes and escapes, so a quote or backslash in a name cannot end the string
    // early.
    auto quoted = [](const std::string& s) { return nlohmann::json(s).dump(); };
    std::string text = run.ToText();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // The replay goes in as raw text: parsing and dumping it again could change spacing or number
    // forms, and with them the hash.
    return "{\"day\":" + quoted(day) + ",\"install\":" + quoted(install) + ",\"name\":" + quoted(name) +
           ",\"replay\":" + text + "}";
}

}  // namespace daily
