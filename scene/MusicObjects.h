#pragma once
// The music and sound objects of the game scene: the persistent "SoundManager" object (music
// source, effect sources, the beat detector), the title screen's spectrum visualiser, and
// their sections of --dump-state.

namespace game {
class SongsManager;
}

namespace platform {
class GameObject;
class Host;
class Scene;
}  // namespace platform

namespace scene {

// Effect sources of the sound manager. Effects are short one-shots (a hop, a collected
// particle, a split, a goal, a death, a laser); the busiest moment of a run, a screen full of
// heroes collecting and jumping together, rarely overlaps more than a handful. Eight carry
// that with room to spare; past them an effect is dropped, never queued, which keeps a crowded
// screen from turning into a wall of noise.
constexpr int kEffectSources = 8;

// "SoundManager": the music source first (the detector and the visualiser read the first
// audio source), then the effect sources, the manager, and the detector in Both mode. The
// manager keeps the object across reloads; a copy built by a reload destroys itself.
platform::GameObject& BuildSoundManager(platform::Scene& s);
// The 16-bar spectrum display along the bottom of the title screen's view.
platform::GameObject& BuildSoundVisualizer(platform::Scene& s);
// The player's own music (the --music folders and the default music folder) joins the catalogue
// after the generated song set.
void OfferLibrarySongs(game::SongsManager& songs);
// "beat": detections so far per kind and the four flags; "music": the music source.
void InstallMusicStateSections(platform::Host& host);
void ResetMusicClassState();

}  // namespace scene
