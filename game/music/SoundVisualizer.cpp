/*
 * Shows the low end of the music's spectrum as a row of bars whose height and hue follow one
 * magnitude each. Start creates the bars from a template; Update reads channel 0 from the injected
 * tap or, without one, from the source on the "SoundManager" object. A smoothed copy of the
 * spectrum runs alongside the raw one, and the flashing preference decides each frame which of the
 * two is drawn.
 */
#include "game/music/SoundVisualizer.h"

#include <algorithm>
#include <cmath>

#include "game/music/FlashSafety.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void SoundVisualizer::Start() {
    if (!bar) return;
    for (int i = 0; i < BAR_COUNT; ++i) {
        platform::GameObject& b = platform::Instantiate(*bar, {0, 0, 0});
        b.transform().SetParent(&transform(), false);
        // Bars stand 64 apart and centred on the parent: four of them would sit at x = -96, -32,
        // 32 and 96.
        b.transform().SetLocalPosition(
            {64.0f * static_cast<float>(i) - 32.0f * (BAR_COUNT - 1), -260.0f, 0.0f});
        b.transform().SetLocalScale({1, 1, 0});
        bars[static_cast<size_t>(i)].Reset(&b);
    }
}

void SoundVisualizer::Update() {
    AudioTap* tap = tap_;
    if (!tap) {
        // The lookup repeats every frame until a source turns up, and again if that source goes
        // away.
        if (!music_.source())
            if (platform::GameObject* sm = platform::FindObject("SoundManager")) music_.ResetTo(*sm);
        if (!music_.source()) return;
        tap = &music_;
    }
    tap->GetSpectrumData(spectrum_.data(), static_cast<int>(spectrum_.size()), 0);
    const bool calm = flash_safety::ReduceFlashing();
    // Share of the remaining gap closed this frame: 0.02 s with a calm_time of 0.2 closes a tenth.
    // The cap at 1 prevents overshoot on long frames, and a calm_time of 0 follows the raw value
    // without dividing by zero.
    const float k = calm_time > 0 ? std::min(1.0f, platform::Time::deltaTime() / calm_time) : 1.0f;
    for (size_t i = 0; i < BAR_COUNT; ++i) {
        // Kept up to date with the setting off too, so that turning it on does not jump.
        shown_[i] += (spectrum_[i] - shown_[i]) * k;
        const float value = calm ? shown_[i] : spectrum_[i];
        platform::GameObject* b = bars[i].get();
        if (!b) continue;
        b->transform().SetLocalScale({1, value * 40.0f, 1});
        if (auto* sprite = b->GetComponent<platform::SpriteRenderer>())
            sprite->color = HSVtoRGB(hueOffset + value * colorMultiplyer, s, v, 1);  // HSVtoRGB wraps the hue
    }
}

void SoundVisualizer::Remap(platform::ReferenceMap& map) {
    for (auto& b : bars) map(b);
}

platform::Color SoundVisualizer::HSVtoRGB(float hue, float saturation, float value, float alpha) {
    // Exactly 1 stays 1: a full hue reads as 0.999, not as 0.
    auto wrap = [](float x) {
        while (x > 1) x -= 1;
        while (x < 0) x += 1;
        return x;
    };
    hue = wrap(hue);
    saturation = wrap(saturation);
    value = wrap(value);

    saturation = std::min(saturation, 0.999f);
    if (saturation < 0.001f) return {value, value, value, 1};

    hue = std::clamp(hue, 0.001f, 0.999f) * 6.0f;
    if (hue >= 6.0f) hue = 0;
    value = std::clamp(value, 0.001f, 0.999f);
    int k = static_cast<int>(hue);
    float f = hue - static_cast<float>(k);
    float p = value * (1 - saturation);
    float q = value * (1 - saturation * f);
    float t = value * (1 - saturation * (1 - f));
    switch (k) {
        case 0:
            return {value, t, p, alpha};
        case 1:
            return {q, value, p, alpha};
        case 2:
            return {p, value, t, alpha};
        case 3:
            return {p, q, value, alpha};
        case 4:
            return {t, p, value, alpha};
        default:
            return {value, p, q, alpha};
    }
}

}  // namespace game
