/*
 * Fills the shared list from SongsManager and ties the preview to its hooks: a finished glide or a
 * later enabling starts the centred song, a drag or a later disabling stops the music. Without a
 * SongsManager the list is empty and no preview starts.
 */
#include "game/frontend/VerticalSongSlider.h"

#include "game/frontend/SongSlider.h"
#include "game/frontend/SongsManager.h"
#include "game/music/SoundManager.h"
#include "platform/core/GameObject.h"

namespace game {

void VerticalSongSlider::OnDisable() {
    // Stands before the first-time check, so that a running glide is cancelled on every disabling.
    VerticalSlider::OnDisable();
    if (!flagOnDisable) {
        flagOnDisable = true;
        return;
    }
    StopPreview();
}

int VerticalSongSlider::EntryCount() const {
    const SongsManager* songs = SongsManager::instance();
    return songs ? static_cast<int>(songs->songs.size()) : 0;
}

int VerticalSongSlider::CatalogueSelection() const {
    const SongsManager* songs = SongsManager::instance();
    return songs ? songs->GetSelectedIndex() : 0;
}

platform::Component* VerticalSongSlider::CreateRow(platform::GameObject& row, int i) {
    SongSlider* r = row.GetComponent<SongSlider>();
    const SongsManager* songs = SongsManager::instance();
    if (!r || !songs) return r;
    // The colour follows the count of rows created: the seventh, at i_color 6, takes colour 0
    // again.
    r->Create(songs->songs[static_cast<size_t>(i)], colors[static_cast<size_t>(i_color % 6)]);
    ++i_color;
    return r;
}

void VerticalSongSlider::RenderRow(platform::Component& row, float panel_y) {
    static_cast<SongSlider&>(row).Render(h_view, panel_y, pad);
}

void VerticalSongSlider::UpdateSong(int i, const SongDTO& o) {
    if (platform::GameObject* row = Row(i))
        if (SongSlider* r = row->GetComponent<SongSlider>()) r->UpdateSong(o);
}

void VerticalSongSlider::StartPreview() {
    const SongsManager* songs = SongsManager::instance();
    // The result may be null, for instance when the list is empty and GetSelected still answers 0.
    const SongDTO* song = songs ? songs->FindSong(GetSelected()) : nullptr;
    if (!song || !song->unlocked) return;
    if (SoundManager* sound = SoundManager::instance()) sound->PlayMusic(song->audio);
}

void VerticalSongSlider::StopPreview() {
    if (SoundManager* sound = SoundManager::instance()) sound->StopMusic();
}

}  // namespace game
