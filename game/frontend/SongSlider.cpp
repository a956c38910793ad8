/*
 * Fills a picker row from a SongDTO and restyles it by its distance from the list's centre line.
 * Bind finds the parts by name, Create sets the row's own colours and contents, and UpdateSong
 * refreshes what an unlock changes. Render then blends between the stored colours, so Create has
 * to come before it. Parts that were not found are skipped.
 */
#include "game/frontend/SongSlider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/frontend/PickerRow.h"
#include "game/frontend/SongBests.h"
#include "game/frontend/SongsManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace game {

namespace {
platform::UiImage* ImageOf(platform::Transform& t, const std::string& name) {
    platform::Transform* c = t.Find(name);
    return c ? c->gameObject().GetComponent<platform::UiImage>() : nullptr;
}
// Blends alpha too; `t` is not clamped here, but Nearness already keeps it within 0 and 1.
platform::Color Lerp(platform::Color a, platform::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void SongSlider::Awake() {
    Bind();
}

void SongSlider::Bind() {
    platform::GameObject& o = gameObject();
    rt.Reset(o.GetComponent<platform::UiRect>());
    img.Reset(o.GetComponent<platform::UiImage>());
    if (platform::Transform* t = transform().Find("song-title"))
        title_text.Reset(t->gameObject().GetComponent<platform::Text>());
    for (int k = 1; k <= 3; ++k) {
        // Filled stars take the even slots and empty ones the odd: k = 2 goes to slots 2 and 3.
        stars_img[static_cast<size_t>(2 * (k - 1))].Reset(
            ImageOf(transform(), "song-star-" + std::to_string(k)));
        stars_img[static_cast<size_t>(2 * (k - 1) + 1)].Reset(
            ImageOf(transform(), "song-empty-star-" + std::to_string(k)));
    }
    locker.Reset(ImageOf(transform(), "song-lock"));
    if (platform::Transform* t = transform().Find("song-caption"))
        caption.Reset(t->gameObject().GetComponent<platform::Text>());
}

// Each byte is scaled to 0..1: 0xFF8000 gives red 1, green about 0.5 and blue 0.
platform::Color SongSlider::ToColor(int HexVal) {
    return {static_cast<float>((HexVal >> 16) & 0xff) / 255.0f,
            static_cast<float>((HexVal >> 8) & 0xff) / 255.0f, static_cast<float>(HexVal & 0xff) / 255.0f, 1};
}

void SongSlider::Create(const SongDTO& o, int c) {
    // Create may run before Awake has bound the parts.
    if (!rt) Bind();
    color_back = ToColor(c);
    color_text = {0.2f, 0.2f, 0.2f, 1};
    if (img) img->color = color_back;
    l_color_back = l_color_text = l_color_lock = platform::Color::white();
    UpdateSong(o);
    // Switches the filled stars alone: a rating of 2 shows the first two and hides the third.
    for (int k = 1; k <= 3; ++k)
        if (platform::UiImage* star = stars_img[static_cast<size_t>(2 * (k - 1))].get())
            star->gameObject().SetActive(o.stars >= k);
}

void SongSlider::UpdateSong(const SongDTO& o) {
    if (title_text) title_text->text = o.unlocked ? o.title : "??????";
    if (locker) locker->gameObject().SetActive(!o.unlocked);
    // Read from the store at this moment, so a later record appears only after another UpdateSong.
    if (caption)
        caption->text = o.unlocked ? song_bests::Describe(song_bests::Read(o.name)) : "found in a run";
}

void SongSlider::Render(float h_view, float panel_y, float pad) {
    if (!rt) return;
    float y = rt->anchoredPosition.y;
    float d = picker_row::Distance(h_view, y, panel_y);
    // Rows this far out keep the look they have; both measures below have already reached 0 at two
    // pads.
    if (d > 3 * pad) return;
    // Colour changes within one pad, the shift within two, so a row starts moving before it turns
    // white. With pad 100 and distance 50, `t` is 0.5 and `s` 0.75, which puts x at 75.
    float t = picker_row::Nearness(d, pad);
    l_color_back = Lerp(color_back, platform::Color::white(), t);
    l_color_text = Lerp(platform::Color::white(), color_text, t);
    float s = picker_row::Nearness(d, 2 * pad);
    // y is written back unchanged, as the next call measures the distance from it.
    rt->anchoredPosition = {105 - 40 * s, y};
    if (img) img->color = l_color_back;
    if (title_text) title_text->color = l_color_text;
    // Tints filled and empty stars alike, hidden ones included.
    for (auto& star : stars_img)
        if (star) star->color = l_color_text;
    // Follows the text's colour but keeps its own alpha, so it stays fainter than the title.
    if (caption) caption->color = {l_color_text.r, l_color_text.g, l_color_text.b, 0.8f};
    // The lock takes the text's colour: dark on the white centred row, white off it.
    if (locker && locker->gameObject().activeSelf()) {
        l_color_lock = l_color_text;
        locker->color = l_color_lock;
    }
}

}  // namespace game
