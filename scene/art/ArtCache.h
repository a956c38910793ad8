#pragma once
// The drawn art kept on disk between runs: one file per art density in the user's cache folder,
// so a launch copies its textures instead of drawing them. The file is keyed by a format
// version, the build of the game (its ELF build id: any change to the code draws anew) and the
// density; a damaged, foreign or stale file is never trusted: it is drawn again and replaced.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace scene::art {

using Textures = std::vector<std::shared_ptr<platform::Texture>>;

class ArtCache {
public:
    // $TICLES_CACHE_DIR if set ("off" or empty: no cache on disk), else $XDG_CACHE_HOME/ticles,
    // else ~/.cache/ticles. Empty when there is none (no home, or the page).
    static std::filesystem::path Folder();
    // The file for pixels-per-unit `ppu` in `folder` (for tests).
    static std::filesystem::path FileFor(const std::filesystem::path& folder, float ppu);

    // Reads the file for `ppu` from Folder(), replacing what was open; unsaved drawings of the
    // density before are written first.
    static void Open(float ppu);
    // The textures under `key` (which must name everything the drawing depends on besides the
    // code and the density): from the file when it holds them intact, else drawn by `draw`.
    static Textures Get(const std::string& key, const std::function<Textures()>& draw);
    static std::shared_ptr<platform::Texture> Get(
        const std::string& key, const std::function<std::shared_ptr<platform::Texture>()>& draw);
    // Writes the file when something was drawn since it was read (atomically; a failure only
    // costs the next launch its drawing).
    static void Save();

    // What the last Open found: entries read from the file, and Get calls it answered.
    struct Stats {
        size_t entries = 0;
        size_t hits = 0;
        size_t drawn = 0;
    };
    static Stats stats();
};

}  // namespace scene::art
