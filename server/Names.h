#pragma once
// What the board accepts as a player's name and install id.

#include <string>
#include <string_view>

#include "daily/DailyRules.h"

namespace server {

// The name as stored (NFC), or empty with one line in `why`: 3 to 16 characters after NFC
// normalisation, no control or bidirectional characters, no space at either end.
std::string CheckName(std::string_view utf8, std::string& why);
// 32 lowercase hexadecimal digits: the client's own rule, which makes them.
using daily::IsInstallId;

}  // namespace server
