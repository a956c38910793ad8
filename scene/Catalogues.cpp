#include "scene/Catalogues.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "game/frontend/SkinsManager.h"
#include "game/frontend/SongsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/render/Sprite.h"
#include "scene/MusicObjects.h"
#include "scene/SongSet.h"
#include "scene/UiBuild.h"
#include "scene/art/Art.h"
#include "scene/art/ArtCache.h"

namespace scene {

namespace {

using platform::Color;

// Stars of the generated songs. The first song of the set is the one every player starts
// with; the others are found in play, the busier and faster ones rarer (more stars).
// A song missing here (a new one in the set) gets one star.
const std::map<std::string, int>& SongStars() {
    static const std::map<std::string, int> stars = {
        {"neon-drift", 1}, {"paper-kites", 1},  {"sugar-rush", 2},
        {"comet-tail", 3}, {"pixel-meadow", 2}, {"velvet-bicycle", 3},
    };
    return stars;
}

struct SkinData {
    const char* name;
    int stars;
    Color trail;  // the ball's own hue, a little see-through so the level shows through the trail
};

// In the order of the drawn balls (scene/art/ArtBalls.cpp); the first is everyone's start.
// Patterned and two-tone balls are the rarer finds.
const SkinData kSkins[] = {
    {"neon", 1, Color::Hex(0x8ff8ff, 0.55f)},     {"bubblegum", 1, Color::Hex(0xff7be3, 0.55f)},
    {"lime", 1, Color::Hex(0xc9ff6b, 0.55f)},     {"sunset", 2, Color::Hex(0xff8a4f, 0.55f)},
    {"gold-star", 3, Color::Hex(0xffd23c, 0.6f)}, {"halo", 2, Color::Hex(0x9f7bff, 0.55f)},
    {"checkers", 2, Color::Hex(0xff5a5a, 0.55f)}, {"eye", 3, Color::Hex(0x39c6ff, 0.55f)},
};

// The picker shows the balls at 120 reference pixels, drawn at the output's density.
constexpr float kListBall = 120;

std::vector<game::SkinDTO> SkinCatalogue() {
    const Art& art = Art::Get();
    const int n = art::PixelsFor(kListBall, UiDensity());
    auto pictures = art::ArtCache::Get("balls/" + std::to_string(n) + "x" + std::to_string(n),
                                       [n] { return art::DrawBalls(n); });
    std::vector<game::SkinDTO> skins;
    int i = 0;
    for (const SkinData& d : kSkins) {
        game::SkinDTO skin;
        skin.name = d.name;
        skin.stars = d.stars;
        skin.game_skin = art.ball(i);
        if (static_cast<size_t>(i) < pictures.size()) {
            auto& t = pictures[static_cast<size_t>(i)];
            skin.list_skin = platform::Sprite::Create(t, static_cast<float>(t->height()) / kListBall);
        }
        skin.trail_color = d.trail;
        skin.unlocked = i == 0;
        skins.push_back(std::move(skin));
        ++i;
    }
    return skins;
}

}  // namespace

void BuildCatalogues(platform::Scene& s) {
    auto& songs = s.CreateObject("SongsManager").AddComponent<game::SongsManager>();
    // Only the first copy is kept (it survives reloads); later copies remove themselves.
    if (!game::SongsManager::Instance()) {
        songs.songs = LoadSongSet(DataDir() / "songs");
        for (size_t i = 0; i < songs.songs.size(); ++i) {
            game::SongDTO& song = songs.songs[i];
            auto it = SongStars().find(song.name);
            song.stars = it == SongStars().end() ? 1 : it->second;
            song.unlocked = i == 0;
        }
        // The player's own music is theirs from the start.
        OfferLibrarySongs(songs);
    }
    auto& skins = s.CreateObject("SkinsManager").AddComponent<game::SkinsManager>();
    if (!game::SkinsManager::Instance()) skins.skins = SkinCatalogue();
}

void InstallCatalogueState(platform::Host& host) {
    host.SetStateSection("catalogues", [] {
        auto list = [](const auto& entries, const std::string& selected) {
            nlohmann::json arr = nlohmann::json::array();
            for (const auto& e : entries)
                arr.push_back({{"name", e.name}, {"unlocked", e.unlocked}, {"selected", e.name == selected}});
            return arr;
        };
        nlohmann::json j = nlohmann::json::object();
        // "selected" marks the entry the game uses: the stored name, or the first entry when it
        // names none.
        if (const game::SongsManager* songs = game::SongsManager::instance()) {
            const game::SongDTO* sel = songs->GetSelectedSong();
            j["songs"] = list(songs->songs, sel ? sel->name : std::string());
        }
        if (const game::SkinsManager* skins = game::SkinsManager::instance()) {
            const game::SkinDTO* sel = skins->GetSelectedSkin();
            j["skins"] = list(skins->skins, sel ? sel->name : std::string());
        }
        return j;
    });
}

}  // namespace scene
