#include "platform/core/Links.h"

#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

extern char** environ;

namespace platform::Links {

namespace {
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

#ifdef __EMSCRIPTEN__
bool SpawnOpener(const std::string& url) {
    // In the browser: a new tab. Open has checked the address already.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
}
#else
bool SpawnOpener(const std::string& url) {
    // Reap openers started earlier so that none lingers as a zombie.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    std::string prog = "xdg-open";
    std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warning("cannot open link: xdg-open could not be started (install xdg-utils)");
        return false;
    }
    return true;
}
#endif
}  // namespace

const std::vector<std::string>& AllowedSchemes() {
    static const std::vector<std::string> schemes{"http", "https", "market", "itms-apps"};
    return schemes;
}

namespace {
// Characters that make an address read differently from what it is, or that another program
// may take for the end of it: C0 and C1 controls, DEL, and the bidirectional marks, embeddings,
// overrides and isolates.
bool Hidden(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The host of "//host..." after an http or https scheme, without user information and port.
std::string_view Host(std::string_view rest) {
    if (rest.substr(0, 2) != "//") return {};
    rest.remove_prefix(2);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    if (!rest.empty() && rest.front() == '[') return rest.substr(0, rest.find(']') + 1);  // IPv6 literal
    return rest.substr(0, rest.find(':'));
}

// The address as it may appear in the log: hidden characters and bad bytes spelled out.
std::string Shown(std::string_view url) {
    std::string out;
    char32_t cp = 0;
    char hex[16];
    for (size_t i = 0; i < url.size();) {
        size_t n = Utf8::Next(url, i, cp);
        if (n == 0) {
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(url[i]));
            out += hex;
            ++i;
            continue;
        }
        if (Hidden(cp)) {
            std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(cp));
            out += hex;
        } else {
            out.append(url.substr(i, n));
        }
        i += n;
    }
    return out;
}
}  // namespace

bool IsAllowed(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto& allowed = AllowedSchemes();
    if (std::find(allowed.begin(), allowed.end(), scheme) == allowed.end()) return false;
    char32_t cp = 0;
    for (size_t i = 0; i < url.size();) {
        size_t n = Utf8::Next(url, i, cp);
        if (n == 0 || Hidden(cp)) return false;
        i += n;
    }
    if ((scheme == "http" || scheme == "https") && Host(url.substr(colon + 1)).empty()) return false;
    return true;
}

bool Open(std::string_view url) {
    std::string u(url);
    if (!IsAllowed(u)) {
        Log::Warning("refused to open link \"" + Shown(u) +
                     "\": only http and https addresses with a host, market and itms-apps, without control "
                     "or direction characters");
        return false;
    }
    if (auto& opener = Opener()) return opener(u);
    return SpawnOpener(u);
}

void SetOpener(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}

}  // namespace platform::Links
