/*
 * Carries the player's settings between the preference store, this struct and the running engine.
 * Load brings each number into its range, Store writes the fields back under the same keys, and
 * Apply pushes volumes and fullscreen to whatever services the current host has. Load changes no
 * sound or window by itself; that takes a call to Apply.
 */
#include "game/frontend/GameSettings.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioEngine.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/render/Renderer.h"

namespace game {

namespace {
float Volume(const platform::Prefs& prefs, const char* key) {
    float v = prefs.GetFloat(key, 1);
    float c = std::clamp(v, 0.0f, 1.0f);
    // Any difference means the clamp acted: a stored 1.4 is read as 1 and logged. The store keeps
    // 1.4 until Store overwrites it.
    if (c != v)
        platform::Log::Warning(std::string("preference \"") + key + "\" = " + std::to_string(v) +
                               " is outside 0..1: read as " + std::to_string(c));
    return c;
}
}  // namespace

void GameSettings::Load(const platform::Prefs& prefs) {
    musicVolume = Volume(prefs, MUSIC_VOLUME);
    effectsVolume = Volume(prefs, EFFECTS_VOLUME);
    fullscreen = prefs.GetInt(FULLSCREEN, 0) != 0;
    int offset = prefs.GetInt(AUDIO_OFFSET_MS, 0);
    audioOffsetMs = std::clamp(offset, -kMaxOffsetMs, kMaxOffsetMs);
    // The message spells out the range, so it has to change together with kMaxOffsetMs.
    if (audioOffsetMs != offset)
        platform::Log::Warning(std::string("preference \"") + AUDIO_OFFSET_MS +
                               "\" = " + std::to_string(offset) + " is outside -200..200 ms: read as " +
                               std::to_string(audioOffsetMs));
    reduceFlashing = prefs.GetInt(REDUCE_FLASHING, 1) != 0;
    keys.Load(prefs);
}

void GameSettings::Store(platform::Prefs& prefs) const {
    prefs.SetFloat(MUSIC_VOLUME, musicVolume);
    prefs.SetFloat(EFFECTS_VOLUME, effectsVolume);
    prefs.SetInt(FULLSCREEN, fullscreen ? 1 : 0);
    prefs.SetInt(AUDIO_OFFSET_MS, audioOffsetMs);
    prefs.SetInt(REDUCE_FLASHING, reduceFlashing ? 1 : 0);
    keys.Save(prefs);
}

void GameSettings::Apply(bool window) const {
    if (!platform::Host::HasCurrent()) return;
    platform::Host& host = platform::Host::Current();
    // A host without audio or without a renderer is allowed: each part is skipped on its own.
    if (auto* audio = host.GetService<platform::AudioEngine>()) {
        audio->mixer().SetBusGain(platform::AudioBus::Music, musicVolume);
        audio->mixer().SetBusGain(platform::AudioBus::Effects, effectsVolume);
    }
    if (auto* renderer = host.GetService<platform::Renderer>(); renderer && window)
        renderer->SetFullscreen(fullscreen);
}

}  // namespace game
