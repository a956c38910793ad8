/*
 * Locates the game's data folder and turns what lies in it into song entries, sound clips and a
 * font path. Sounds and the font are looked up through DataDir, while LoadSongSet reads whatever
 * folder its caller passes. A missing index or sound file is logged and gives an empty list or a
 * null clip, so callers have to allow for both. The only state kept between calls is the clip
 * cache inside Sound.
 */
#include "scene/SongSet.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/render/TextCache.h"

namespace scene {

namespace fs = std::filesystem;

fs::path DataDir() {
    // A variable set to an empty string counts as unset; any other value is returned without
    // checking that the folder exists.
    if (const char* env = std::getenv("TICLES_DATA_DIR"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path();
    // A build folder keeps its data beside the executable; an installed game
    // (<prefix>/bin/ticles) reads <prefix>/share/ticles, found from where it runs, so the
    // installed tree can move and holds no path of the build.
    fs::path dir = exe.parent_path();
    fs::path installed = dir.parent_path() / "share" / "ticles";
    if (!fs::exists(dir / "songs", ec) && fs::is_directory(installed, ec)) return installed;
    return dir;
}

std::string FontFile() {
    std::error_code ec;
    fs::path own = DataDir() / "fonts" / "DejaVuSans.ttf";
    return fs::exists(own, ec) ? own.string() : std::string(platform::kDefaultFontPath);
}

std::vector<game::SongDTO> LoadSongSet(const fs::path& dir) {
    std::vector<game::SongDTO> out;
    std::ifstream index(dir / "index.json");
    if (!index) {
        platform::Log::Warning("no song set in " + dir.string() + " (build the 'songs' target); playing without music");
        return out;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, which is not an
    // array and so ends in the error branch below.
    nlohmann::json ids = nlohmann::json::parse(index, nullptr, false);
    if (!ids.is_array()) {
        platform::Log::Error(dir.string() + "/index.json is not a list of song ids; playing without music");
        return out;
    }
    for (const auto& id : ids) {
        if (!id.is_string()) continue;
        std::string name = id.get<std::string>();
        auto clip = platform::AudioClip::Load(dir / (name + ".ogg"));
        if (!clip) continue;
        game::SongDTO song;
        song.name = name;
        song.title = name;
        song.stars = 1;
        song.audio = clip;
        song.unlocked = true;
        std::ifstream side(dir / (name + ".json"));
        // A missing sidecar gives a null value and a broken one a discarded value; neither is an
        // object, so the title stays the song's id.
        nlohmann::json meta = side ? nlohmann::json::parse(side, nullptr, false) : nlohmann::json();
        if (meta.is_object() && meta.contains("title") && meta["title"].is_string()) song.title = meta["title"];
        out.push_back(std::move(song));
    }
    return out;
}

std::shared_ptr<platform::AudioClip> Sound(const std::string& name) {
    static std::map<std::string, std::shared_ptr<platform::AudioClip>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    fs::path file = DataDir() / "sounds" / (name + ".wav");
    std::shared_ptr<platform::AudioClip> clip;
    if (fs::exists(file)) {
        clip = platform::AudioClip::Load(file);
    } else {
        platform::Log::Warning("sound effect " + file.string() + " is missing (build the 'songs' target)");
    }
    // A null clip is stored too, so a missing file is looked for and warned about once per name.
    cache[name] = clip;
    return clip;
}

}  // namespace scene
