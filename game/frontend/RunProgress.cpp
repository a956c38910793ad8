/*
 * Start copies the song's stored record into `before`, which then stays as it was, so flag and
 * marker keep their place in the run. Each Update raises `lead` from the live heroes, sets off the
 * flag's effect, looks for the change to "Over" and redraws the line. OnGameOver turns `lead` into
 * metres and offers the result to song_bests.
 */
#include "game/frontend/RunProgress.h"

#include <algorithm>

#include "game/flow/GameManager.h"
#include "game/hero/EffectManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Prefs.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace game {

namespace {
// Must match the 64 that song_bests::Metres divides by: a best of 100 m puts the flag at x 6400.
constexpr float kCell = 64;
// The line's span: the best distance sits at four fifths of it; a run that nears the end
// doubles the span, so the line keeps moving (a first run, with no best, too).
constexpr float kBestAt = 0.8f, kTipAt = 0.95f, kShortest = 80;
}  // namespace

void RunProgress::Remap(platform::ReferenceMap& map) {
    map(fill);
    map(marker);
    map(label);
    map(flag);
    map(overInfo);
}

void RunProgress::Start() {
    song = song_bests::CurrentSong();
    before = song_bests::Read(song);
    if (flag) {
        flag->SetActive(before.distance > 0);
        platform::Vec3 p = flag->transform().position();
        flag->transform().SetPosition({before.distance * kCell, p.y, p.z});
    }
    if (marker) marker->gameObject().SetActive(before.distance > 0);
    Draw();
}

void RunProgress::Update() {
    if (HeroManager* hm = HeroManager::instance())
        for (Hero* h : hm->Heroes())
            if (h && !h->isDead()) lead = std::max(lead, h->transform().position().x);
    // `lead` does not fall, so without flagPassed the effect would start again on each later
    // frame.
    if (flag && !flagPassed && before.distance > 0 && lead >= before.distance * kCell) {
        flagPassed = true;
        platform::Vec3 at = flag->transform().position();
        if (EffectManager* e = EffectManager::instance())
            e->AddRing({at.x, at.y + 48, at.z}, {1, 0.85f, 0.3f, 1}, 1.6f);
        platform::Tween::PunchScale(flag->transform(), {0.4f, 0.4f, 0}, 0.5f, 8, 1);
    }
    GameManager* gm = GameManager::instance();
    const std::string state = gm ? gm->state() : std::string();
    // Reacts to the change of state, since "Over" can last many frames.
    if (state != lastState) {
        lastState = state;
        if (state == "Over") OnGameOver();
    }
    Draw();
}

void RunProgress::Draw() {
    float metres = static_cast<float>(song_bests::Metres(lead));
    // With a best of 100 m the span is 125 and the marker sits at 0.8; past 118.75 m the span
    // becomes 250 and the marker slides back to 0.4. With no best the span starts at 80.
    float span = std::max(kShortest, static_cast<float>(before.distance) / kBestAt);
    while (metres > span * kTipAt) span *= 2;
    if (fill) fill->sizeDelta.x = trackWidth * std::min(1.0f, metres / span);
    if (marker) marker->anchoredPosition.x = trackWidth * static_cast<float>(before.distance) / span;
    if (label) label->text = std::to_string(static_cast<int>(metres)) + " m";
}

void RunProgress::OnGameOver() {
    int attempt = 0;
    // A second game over in the same load shows the stored count instead of adding to it.
    if (!counted) {
        counted = true;
        attempt = song_bests::AddAttempt(song);
    } else {
        attempt = song_bests::Read(song).attempts;
    }
    GameManager* gm = GameManager::instance();
    song_bests::Offer(song, gm ? gm->score : 0, song_bests::Metres(lead));
    // AddAttempt and Offer set values without saving, so this one save covers both.
    if (platform::Host::HasCurrent()) platform::Host::Current().prefs().Save();
    // Read again, because `before` still holds the record from the run's start.
    song_bests::Record now = song_bests::Read(song);
    if (overInfo)
        overInfo->text = "attempt " + std::to_string(attempt) + "   this song: " + song_bests::Describe(now);
}

}  // namespace game
