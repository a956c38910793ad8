#pragma once
// The preference file's text: read with salvage, written back.
//
// The file is one JSON object of keys and values. Reading walks its members one by one, so a
// value that does not parse (NaN, 1e400, a list nested 50,000 deep, a value cut off at the
// size limit) costs that key alone and the members after it are still read.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Prefs.h"

namespace platform {

using PrefsValues = std::map<std::string, Prefs::Value, std::less<>>;
// Keys whose value is an object or a list, kept in memory as its JSON text.
using PrefsJsonKeys = std::set<std::string, std::less<>>;

struct PrefsText {
    bool object = false;  // the text is a JSON object, perhaps a damaged one; else nothing was read
    PrefsValues values;
    PrefsJsonKeys json;
    std::vector<std::string> problems;  // what was dropped or changed, one line each
};

// `cut`: the text is the first part of a longer file, so its last value may be incomplete.
PrefsText ParsePrefsText(std::string_view text, bool cut = false);
std::string WritePrefsText(const PrefsValues& values, const PrefsJsonKeys& json);

}  // namespace platform
