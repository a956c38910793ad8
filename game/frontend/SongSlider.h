#pragma once
// One row of the song picker: the song's title (or "??????" while locked), its stars, a lock,
// on a coloured background. Near the centre line the row turns white with dark text and moves
// in towards the middle.

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
class UiImage;
class UiRect;
}  // namespace platform

namespace game {

struct SongDTO;

class SongSlider : public platform::ComponentT<SongSlider> {
public:
    // --- State ---
    platform::Color l_color_back, l_color_text, l_color_lock;  // current background, text and lock colours
    platform::Color color_back, color_text;                    // the row's own background and text colours
    platform::Ref<platform::UiRect> rt;
    platform::Ref<platform::UiImage> img;  // the background
    platform::Ref<platform::Text> title_text;
    // For k = 1, 2, 3: "song-star-" + k, then "song-empty-star-" + k.
    std::array<platform::Ref<platform::UiImage>, 6> stars_img;
    platform::Ref<platform::UiImage> locker;
    platform::Ref<platform::Text> caption;  // "song-caption": the song's best, or how to unlock it

    // Finds the row's parts by name.
    void Awake() override;

    void Create(const SongDTO& o, int c);
    // After an unlock: the title and the lock.
    void UpdateSong(const SongDTO& o);
    void Render(float h_view, float panel_y, float pad);
    // 0xRRGGBB to an opaque colour.
    static platform::Color ToColor(int HexVal);

private:
    void Bind();
};

}  // namespace game
