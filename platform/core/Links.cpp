#include "platform/core/Links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"

extern char** environ;

namespace platform::Links {

namespace {
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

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
}  // namespace

const std::vector<std::string>& AllowedSchemes() {
    static const std::vector<std::string> schemes{"http", "https", "market", "itms-apps"};
    return schemes;
}

bool IsAllowed(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto& allowed = AllowedSchemes();
    if (std::find(allowed.begin(), allowed.end(), scheme) == allowed.end()) return false;
    // Control characters have no place in an address handed to another program.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool Open(std::string_view url) {
    std::string u(url);
    if (!IsAllowed(u)) {
        Log::Warning("refused to open link with a scheme other than http, https, market or itms-apps: " + u);
        return false;
    }
    if (auto& opener = Opener()) return opener(u);
    return SpawnOpener(u);
}

void SetOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

}  // namespace platform::Links
