#include "scene/MusicObjects.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/frontend/SongsManager.h"
#include "game/music/BeatDetection.h"
#include "game/music/SoundManager.h"
#include "game/music/SoundVisualizer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace scene {

using platform::GameObject;

GameObject& BuildSoundManager(platform::Scene& s) {
    GameObject& obj = s.CreateObject("SoundManager");
    auto& music = obj.AddComponent<platform::AudioSource>();
    music.loop = true;  // a long run outlasts a song: it starts again rather than leave silence
    music.bus = platform::AudioBus::Music;  // heard at the player's music volume
    std::vector<platform::Ref<platform::AudioSource>> effects;
    for (int i = 0; i < kEffectSources; ++i) effects.emplace_back(&obj.AddComponent<platform::AudioSource>());

    auto& manager = obj.AddComponent<game::SoundManager>();
    manager.musicSource.Reset(&music);
    manager.efxSource = std::move(effects);

    // Both: the particles need the kick and snare flags, and the energy flag comes for free.
    obj.AddComponent<game::BeatDetection>().beatMode = game::BeatDetection::beatmode::Both;
    return obj;
}

GameObject& BuildSoundVisualizer(platform::Scene& s) {
    // One white bar 48 x 12 units with its pivot at the bottom: the bars grow upwards from
    // y = -260 by 12 x 40 = 480 units per unit of spectrum, so the loudest bass bins (about
    // 0.4 in our songs) reach the middle of the view. The bar is a soft column, not a slab:
    // rounded across, brightest at its top and fading towards the floor, so it stays a glow
    // behind the play at any height it is stretched to.
    auto texture = platform::Texture::Create(48, 12);
    auto& px = texture->mutablePixels();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 48; ++x) {
            float across = std::fabs((x + 0.5f) / 24.0f - 1.0f);  // 0 in the middle, 1 at the sides
            float edge = std::clamp((1.0f - across) / 0.35f, 0.0f, 1.0f);
            float up = 1.0f - (y + 0.5f) / 12.0f;  // texture rows run downward
            float a = edge * edge * (0.35f + 0.65f * up) * 0.8f;
            px[static_cast<size_t>(y) * 48 + x] = {255, 255, 255, static_cast<uint8_t>(a * 255)};
        }
    texture->Apply();
    GameObject& bar = s.CreateTemplate("VisualizerBar");
    auto& sprite = bar.AddComponent<platform::SpriteRenderer>();
    sprite.sprite = platform::Sprite::Create(texture, 1.0f, {0.5f, 0.0f});
    sprite.sortingLayerName = "Background";
    sprite.sortingOrder = 100;  // over the background tiles, under everything that plays

    GameObject* follow = s.Find("FollowBlock");
    GameObject& obj = s.CreateObject("SoundVisualizer", follow ? &follow->transform() : nullptr);
    auto& vis = obj.AddComponent<game::SoundVisualizer>();
    vis.bar.Reset(&bar);
    // Bass bins from 0 to 0.4 sweep the hues from cyan through blue to violet: never the
    // pink that marks what ends a ball.
    vis.hueOffset = 0.45f;
    vis.colorMultiplyer = 0.75f;
    return obj;
}

void OfferLibrarySongs(game::SongsManager& songs) {
    platform::AudioEngine* engine = platform::AudioEngine::Find();
    if (!engine) return;
    for (const auto& clip : engine->library().clips()) {
        game::SongDTO song;
        song.name = clip->name();
        song.title = clip->name();
        song.audio = clip;
        song.unlocked = true;
        songs.songs.push_back(std::move(song));
    }
}

void InstallMusicStateSections(platform::Host& host) {
    host.SetStateSection("beat", [] {
        using game::BeatDetection;
        nlohmann::json j = {{"THEKICK", BeatDetection::THEKICK},
                            {"THESNARE", BeatDetection::THESNARE},
                            {"THEHIT", BeatDetection::THEHIT},
                            {"THEENERGY", BeatDetection::THEENERGY}};
        const BeatDetection* d = platform::FindFirstObjectOfType<BeatDetection>();
        j["kick"] = d ? d->kicks() : 0;
        j["snare"] = d ? d->snares() : 0;
        j["hat"] = d ? d->hats() : 0;
        j["energy"] = d ? d->energies() : 0;
        return j;
    });
    host.SetStateSection("music", [] {
        game::SoundManager* sm = game::SoundManager::instance();
        const platform::AudioSource* src = sm ? sm->musicSource.get() : nullptr;
        if (!src) return nlohmann::json();
        const auto& clip = src->clip();
        return nlohmann::json{{"clip", clip ? nlohmann::json(clip->name()) : nlohmann::json()},
                              {"playing", src->isPlaying()},
                              {"volume", src->volume},
                              {"muted", src->mute},
                              {"position", src->time()},
                              {"state", static_cast<int>(sm->soundState)}};
    });
}

void ResetMusicClassState() {
    game::BeatDetection::ResetClassState();
}

}  // namespace scene
