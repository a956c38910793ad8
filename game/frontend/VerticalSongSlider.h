#pragma once
// The song picker's list: one SongSlider row per song, coloured in turn from a palette of six,
// and a preview of the centred song while the list rests (a locked song plays nothing).

#include <array>

#include "game/frontend/VerticalSlider.h"

namespace game {

struct SongDTO;

class VerticalSongSlider : public platform::ComponentT<VerticalSongSlider, VerticalSlider> {
public:
    // --- Settings ---
    // Row backgrounds in turn: yellow, mint, sky, violet, pink, coral (0xRRGGBB).
    std::array<int, 6> colors{0xFFD600, 0x1DE9B6, 0x00A7F6, 0x7C4DFF, 0xFF4081, 0xFF5252};

    // --- State ---
    int i_color = 0;             // next colour to use
    bool flagOnDisable = false;  // disabled once already

    // The first disabling (the GUI manager closing the panel at start-up) is ignored; later
    // ones stop the preview.
    void OnDisable() override;

    // Row i shows song o again after an unlock.
    void UpdateSong(int i, const SongDTO& o);
    void StartPreview();
    void StopPreview();

protected:
    int EntryCount() const override;
    int CatalogueSelection() const override;
    platform::Component* CreateRow(platform::GameObject& row, int i) override;
    void RenderRow(platform::Component& row, float panel_y) override;
    void OnEnabledAgain() override { StartPreview(); }
    void OnSnapDone() override { StartPreview(); }
    void OnDragStarted() override { StopPreview(); }
};

}  // namespace game
