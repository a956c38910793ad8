#pragma once
// Opening a web address or a store page with the operating system.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace Links {
// Schemes that may be opened; anything else is refused and logged, as is any address with
// control or bidirectional formatting characters, or an http/https address without a host.
const std::vector<std::string>& AllowedSchemes();
bool IsAllowed(std::string_view url);
// Starts the desktop opener (xdg-open) with the address as its one argument, never through a
// shell. Returns false when refused or when no opener could be started (both logged).
bool Open(std::string_view url);
// Replaces the opener (tests, or a platform without xdg-open); nullptr restores the default.
void SetOpener(std::function<bool(const std::string&)> opener);
}  // namespace Links

}  // namespace platform
