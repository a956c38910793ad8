#pragma once
// The song set and the sound effects the build generates next to the executable
// (build/<preset>/songs and build/<preset>/sounds), loaded as the game's clips.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/SongsManager.h"

namespace platform {
class AudioClip;
}

namespace scene {

// The folder that holds the generated data: $TICLES_DATA_DIR when set (tests), else the
// running executable's folder when it has the songs (a build folder), else
// <executable's folder>/../share/ticles when that exists (an installed game).
std::filesystem::path DataDir();

// The font the text is set in: the data folder's fonts/DejaVuSans.ttf (an installed game
// carries its own), else the system's DejaVu Sans.
std::string FontFile();

// The songs listed in <dir>/index.json, in its order, titled from their sidecars. A song whose
// file cannot be opened is reported and skipped; a missing index gives an empty list.
std::vector<game::SongDTO> LoadSongSet(const std::filesystem::path& dir);

// A sound effect by name (sounds/<name>.wav), decoded once and shared; null (reported once) when
// it is missing.
std::shared_ptr<platform::AudioClip> Sound(const std::string& name);

}  // namespace scene
