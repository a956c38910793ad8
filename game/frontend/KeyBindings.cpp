/*
 * Keeps the keys bound to each action and carries them to and from the preferences as a JSON
 * object of key names. Loading starts from the defaults and then replaces an action's keys only if
 * its whole stored list can be read, so one bad entry does not cost the other actions theirs.
 * Changes to a single action pass through Set, which keeps the lists free of duplicates and of
 * keys that could not be saved.
 */
#include "game/frontend/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/input/Keys.h"

namespace game {

namespace {
namespace Key = platform::Key;

std::string NameList(const std::vector<int>& keys) {
    std::string out;
    for (int k : keys) out += (out.empty() ? "" : ", ") + platform::KeyName(k);
    return out;
}
}  // namespace

KeyBindings::KeyBindings() {
    ResetAll();
}

std::vector<int> KeyBindings::Defaults(Action action) {
    switch (action) {
        case Action::Jump:
            return {Key::Space, Key::Return, Key::Up, Key::W};
        case Action::Pause:
            return {Key::Escape, Key::P};
        case Action::Mute:
            return {Key::M};
    }
    return {};
}

const char* KeyBindings::Name(Action action) {
    switch (action) {
        case Action::Jump:
            return "jump";
        case Action::Pause:
            return "pause";
        case Action::Mute:
            return "mute";
    }
    return "";
}

void KeyBindings::Set(Action action, std::vector<int> keys) {
    std::vector<int> unique;
    for (int k : keys)
        // A key without a name could not be read back from the file.
        if (!platform::KeyName(k).empty() && std::find(unique.begin(), unique.end(), k) == unique.end())
            unique.push_back(k);
    // A list with nothing usable is ignored and the old keys stay, so an action cannot end up
    // without a key. Space given twice is stored once.
    if (unique.empty()) return;
    keys_[static_cast<int>(action)] = std::move(unique);
}

void KeyBindings::ResetAll() {
    // Actions serve as indexes into keys_, so their values must run from 0 to kActions - 1 without
    // gaps.
    for (int a = 0; a < kActions; ++a) keys_[a] = Defaults(static_cast<Action>(a));
}

bool KeyBindings::Is(Action action, int key) const {
    const auto& keys = Keys(action);
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string KeyBindings::Describe(Action action) const {
    std::string s = NameList(Keys(action));
    // The inner cast matters: toupper is undefined for a negative char, which a byte above 127 can
    // be.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void KeyBindings::Load(const platform::Prefs& prefs) {
    ResetAll();
    if (!prefs.HasKey(PREF_KEY)) return;
    // The file holds the object itself; older files hold its text as a string. Either reads
    // here as the text. It may come from a replay too: parse it as any foreign JSON.
    nlohmann::json j;
    std::string why = platform::ParseJson(prefs.GetString(PREF_KEY), j);
    // Valid JSON of another kind, such as a bare list, is turned down like broken text, because
    // the lookups by name below need an object.
    if (why.empty() && !j.is_object()) why = "is not a JSON object of key lists";
    if (!why.empty()) {
        platform::Log::Warning(std::string("preference \"") + PREF_KEY + "\" " + why +
                               ": every key binding is back to its default");
        return;
    }
    for (int a = 0; a < kActions; ++a) {
        Action action = static_cast<Action>(a);
        auto it = j.find(Name(action));
        // An action the file does not mention keeps the defaults that ResetAll gave it.
        if (it == j.end()) continue;
        std::string problem;
        std::vector<int> keys;
        if (!it->is_array() || it->empty()) {
            problem = "is not a list of key names";
        } else {
            for (const auto& name : *it) {
                int key = name.is_string() ? platform::KeyFromName(name.get<std::string>()) : Key::Unknown;
                // One unknown name rejects the whole list: Space followed by an unknown name
                // leaves jump on its four default keys, not on Space alone.
                if (key == Key::Unknown) {
                    problem = "names an unknown key " + platform::Shown(name);
                    break;
                }
                keys.push_back(key);
            }
        }
        if (problem.empty()) {
            Set(action, keys);
        } else {
            platform::Log::Warning(std::string("key binding \"") + Name(action) + "\" " + problem +
                                   ": using " + NameList(Defaults(action)) + " for it");
        }
    }
}

void KeyBindings::Save(platform::Prefs& prefs) const {
    nlohmann::json j = nlohmann::json::object();
    for (int a = 0; a < kActions; ++a) {
        nlohmann::json names = nlohmann::json::array();
        // Set and the defaults are what fill these lists, and Set lets no nameless key in, so the
        // names written can be looked up again by Load.
        for (int k : keys_[a]) names.push_back(platform::KeyName(k));
        j[Name(static_cast<Action>(a))] = names;
    }
    prefs.SetJson(PREF_KEY, j.dump());
}

}  // namespace game
