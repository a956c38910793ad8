#pragma once
// The player's settings: volumes, fullscreen, the audio offset, reduced flashing and the key
// bindings, read from and written to the preference file, and applied to the engine.
//
// Volumes are master gains of the mixer's music and effects buses, so they multiply the sound
// manager's own fades (the game-over fade to 0.3 stays a fade to 0.3 of the player's volume).
// The audio offset and reduced flashing are stored here; the frame loop and the flash limiter
// read them from the preference file.

#include "game/frontend/KeyBindings.h"

namespace platform {
class Prefs;
}

namespace game {

struct GameSettings {
    static constexpr const char* MUSIC_VOLUME = "music_volume";        // decimal 0..1, default 1
    static constexpr const char* EFFECTS_VOLUME = "effects_volume";    // decimal 0..1, default 1
    static constexpr const char* FULLSCREEN = "fullscreen";            // 1 or 0, default 0
    static constexpr const char* AUDIO_OFFSET_MS = "audio_offset_ms";  // -200..200, default 0
    static constexpr const char* REDUCE_FLASHING = "reduce_flashing";  // 1 or 0, default 1
    static constexpr int kMaxOffsetMs = 200;

    float musicVolume = 1;
    float effectsVolume = 1;
    bool fullscreen = false;
    int audioOffsetMs = 0;
    bool reduceFlashing = true;
    KeyBindings keys;

    // Values outside their range are brought inside it, with one line each.
    void Load(const platform::Prefs& prefs);
    // Into the store; the caller saves the file.
    void Store(platform::Prefs& prefs) const;
    // Volumes to the mixer's buses and, with `window`, fullscreen to the window, through the
    // current host.
    void Apply(bool window = true) const;
};

}  // namespace game
