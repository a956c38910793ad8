#pragma once
// The keys of the player's actions, as rebound in the settings. Stored in the preference file
// under "key_bindings" as a JSON object of key-name lists, for example
// {"jump":["Space","Return","Up","W"],"pause":["Escape","P"],"mute":["M"]}; names are SDL's
// key names (platform/input/Keys.h). An action whose stored list cannot be read keeps its
// defaults, with one line saying why; the other actions keep what was stored.
//
// Moving the focus over a screen's buttons (arrows, Enter) is not rebindable: it must work
// whatever the player bound.

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Prefs;
}

namespace game {

class KeyBindings {
public:
    enum class Action { Jump = 0, Pause = 1, Mute = 2 };
    static constexpr int kActions = 3;
    static constexpr const char* PREF_KEY = "key_bindings";

    KeyBindings();

    static std::vector<int> Defaults(Action action);
    // "jump", "pause", "mute": the names in the preference file.
    static const char* Name(Action action);

    const std::vector<int>& Keys(Action action) const { return keys_[static_cast<int>(action)]; }
    // An empty list is refused (an action nobody can reach); keys bound twice are kept once.
    void Set(Action action, std::vector<int> keys);
    void ResetAll();
    bool Is(Action action, int key) const;
    // The keys for a label: "SPACE, RETURN, UP, W".
    std::string Describe(Action action) const;

    void Load(const platform::Prefs& prefs);
    void Save(platform::Prefs& prefs) const;

private:
    std::vector<int> keys_[kActions];
};

}  // namespace game
