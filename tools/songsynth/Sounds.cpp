// The game's sound effects, built from the same oscillators, filters and instrument voice as the
// songs. Each is short, starts at once (no leading silence: the game plays them on the event) and
// is normalised below full scale.

#include "tools/songsynth/Sounds.h"

#include <algorithm>
#include <cmath>

#include "tools/songsynth/Instruments.h"

namespace songsynth {

namespace {

size_t Frames(float seconds) {
    return static_cast<size_t>(seconds * SAMPLE_RATE);
}

// A tone gliding exponentially from one pitch to another, with a fast attack and an exponential
// decay, optionally through a low-pass filter.
struct Sweep {
    float seconds = 0.2f;
    float fromHz = 440.0f;
    float toHz = 440.0f;
    Wave wave = Wave::Sine;
    float gain = 0.5f;
    float attack = 0.003f;
    float decay = 0.1f;
    float cutoffHz = 0.0f;  // 0: no filter
    float wobbleHz = 0.0f;  // pitch wobble, as in a warp
    float wobbleDepth = 0.0f;
    float pan = 0.0f;
};

void RenderSweep(StereoBuffer& out, size_t start, const Sweep& s) {
    const size_t length = Frames(s.seconds);
    Oscillator osc(s.wave);
    Svf filter;
    if (s.cutoffHz > 0.0f) filter.SetCutoff(s.cutoffHz, 0.8f);
    float gl, gr;
    PanGains(s.pan, gl, gr);
    for (size_t i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        const float x = static_cast<float>(i) / length;
        float hz = s.fromHz * std::pow(s.toHz / s.fromHz, x);
        if (s.wobbleDepth > 0.0f)
            hz *= 1.0f + s.wobbleDepth * std::sin(2.0f * PI * s.wobbleHz * t * (1.0f + x));
        float v = osc.Next(hz);
        if (s.cutoffHz > 0.0f) v = filter.Low(v);
        const float env =
            std::min(1.0f, t / s.attack) * std::exp(-t / s.decay) * std::min(1.0f, (1.0f - x) * 20.0f);
        out.Add(start + i, v * env * s.gain * gl, v * env * s.gain * gr);
    }
}

// Band-limited noise with an exponential decay; the band may sweep from one centre to another.
void RenderNoise(StereoBuffer& out, size_t start, float seconds, float fromHz, float toHz, float q,
                 float gain, float decay, Rng& rng) {
    const size_t length = Frames(seconds);
    Svf band;
    for (size_t i = 0; i < length; ++i) {
        const float x = static_cast<float>(i) / length;
        if (i % 16 == 0) band.SetCutoff(fromHz * std::pow(toHz / fromHz, x), q);
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        const float env =
            std::min(1.0f, t / 0.001f) * std::exp(-t / decay) * std::min(1.0f, (1.0f - x) * 20.0f);
        const float v = band.Band(rng.Bipolar()) * env * gain;
        out.Add(start + i, v, v);
    }
}

InstrumentDef Bell(float decay) {
    InstrumentDef d;
    d.fmRatio = 3.5f;
    d.fmIndex = 1.8f;
    d.fmDecay = decay * 0.4f;
    d.amp = {0.002f, decay, 0.0f, decay};
    d.cutoffHz = 9000.0f;
    d.gain = 0.5f;
    return d;
}

InstrumentDef Chip(Wave wave, float decay) {
    InstrumentDef d;
    d.wave = wave;
    d.amp = {0.002f, decay, 0.4f, 0.06f};
    d.cutoffHz = 7000.0f;
    d.gain = 0.35f;
    return d;
}

void Note(StereoBuffer& out, const InstrumentDef& def, float at, float gate, float midi, Rng& rng,
          float velocity = 1.0f) {
    RenderNote(out, def, Frames(at), gate, midi, velocity, 0.0f, 1.0f, rng);
}

void Finish(SoundEffect& fx, float peak) {
    // The last 5 ms fade out so that a cut tail never clicks.
    const size_t n = fx.audio.Frames();
    const size_t fade = std::min(n, Frames(0.005f));
    for (size_t i = n - fade; i < n; ++i) {
        const float g = static_cast<float>(n - i) / fade;
        fx.audio.left[i] *= g;
        fx.audio.right[i] *= g;
    }
    const float p = fx.audio.Peak();
    if (p > 0.0f) fx.audio.Scale(peak / p);
}

SoundEffect Make(const char* name, float seconds, int channels) {
    SoundEffect fx;
    fx.name = name;
    fx.channels = channels;
    fx.audio = StereoBuffer(Frames(seconds));
    return fx;
}

// Pentatonic chimes, one step higher for each goal variant: C-E, D-G, E-A, G-C.
SoundEffect Goal(int variant, Rng& rng) {
    static const float NOTES[4][2] = {{84, 88}, {86, 91}, {88, 93}, {91, 96}};
    SoundEffect fx = Make(variant == 0   ? "goal1"
                          : variant == 1 ? "goal2"
                          : variant == 2 ? "goal3"
                                         : "goal4",
                          0.55f, 1);
    const InstrumentDef bell = Bell(0.25f);
    Note(fx.audio, bell, 0.0f, 0.05f, NOTES[variant][0], rng, 0.8f);
    Note(fx.audio, bell, 0.07f, 0.1f, NOTES[variant][1], rng, 1.0f);
    Finish(fx, 0.7f);
    return fx;
}

}  // namespace

std::vector<SoundEffect> RenderSoundEffects() {
    Rng rng(7);
    std::vector<SoundEffect> all;

    {  // collect: a quick bright double blip
        SoundEffect fx = Make("collect", 0.16f, 1);
        RenderSweep(fx.audio, 0, {0.06f, 1318.5f, 1480.0f, Wave::Triangle, 0.5f, 0.002f, 0.05f});
        RenderSweep(fx.audio, Frames(0.045f), {0.11f, 1975.5f, 2093.0f, Wave::Sine, 0.45f, 0.002f, 0.05f});
        Finish(fx, 0.6f);
        all.push_back(std::move(fx));
    }
    {  // hop: a short upward chirp
        SoundEffect fx = Make("hop", 0.14f, 1);
        RenderSweep(fx.audio, 0, {0.14f, 280.0f, 720.0f, Wave::Square, 0.5f, 0.002f, 0.06f, 2500.0f});
        Finish(fx, 0.55f);
        all.push_back(std::move(fx));
    }
    {  // split: one tone that parts into two, left and right
        SoundEffect fx = Make("split", 0.3f, 2);
        RenderSweep(fx.audio, 0, {0.06f, 520.0f, 560.0f, Wave::Triangle, 0.5f, 0.002f, 0.05f});
        RenderSweep(fx.audio, Frames(0.04f),
                    {0.26f, 560.0f, 380.0f, Wave::Triangle, 0.45f, 0.003f, 0.09f, 0.0f, 0.0f, 0.0f, -0.8f});
        RenderSweep(fx.audio, Frames(0.04f),
                    {0.26f, 560.0f, 840.0f, Wave::Triangle, 0.45f, 0.003f, 0.09f, 0.0f, 0.0f, 0.0f, 0.8f});
        Finish(fx, 0.6f);
        all.push_back(std::move(fx));
    }
    {  // death: a falling growl with a burst of noise
        SoundEffect fx = Make("death", 0.7f, 1);
        RenderSweep(fx.audio, 0, {0.7f, 620.0f, 70.0f, Wave::Saw, 0.6f, 0.003f, 0.25f, 1800.0f});
        RenderNoise(fx.audio, 0, 0.35f, 3000.0f, 300.0f, 0.8f, 0.9f, 0.1f, rng);
        Finish(fx, 0.7f);
        all.push_back(std::move(fx));
    }
    for (int v = 0; v < 4; ++v) all.push_back(Goal(v, rng));
    {  // shield_down: a glassy shatter falling away
        SoundEffect fx = Make("shield_down", 0.5f, 1);
        RenderNoise(fx.audio, 0, 0.5f, 7000.0f, 1500.0f, 2.0f, 1.2f, 0.14f, rng);
        RenderSweep(fx.audio, 0, {0.45f, 1400.0f, 350.0f, Wave::Triangle, 0.4f, 0.002f, 0.15f});
        Finish(fx, 0.65f);
        all.push_back(std::move(fx));
    }
    {  // warp: a rising tone that wobbles faster as it climbs
        SoundEffect fx = Make("warp", 0.8f, 1);
        RenderSweep(fx.audio, 0, {0.8f, 180.0f, 1500.0f, Wave::Saw, 0.5f, 0.08f, 0.6f, 2400.0f, 9.0f, 0.06f});
        RenderSweep(fx.audio, 0, {0.8f, 90.0f, 750.0f, Wave::Sine, 0.4f, 0.08f, 0.6f, 0.0f, 9.0f, 0.06f});
        Finish(fx, 0.65f);
        all.push_back(std::move(fx));
    }
    {  // laser: the classic falling zap
        SoundEffect fx = Make("laser", 0.2f, 1);
        RenderSweep(fx.audio, 0, {0.2f, 1900.0f, 220.0f, Wave::Square, 0.5f, 0.001f, 0.07f, 5000.0f});
        Finish(fx, 0.55f);
        all.push_back(std::move(fx));
    }
    {  // powerup: a rising major arpeggio
        SoundEffect fx = Make("powerup", 0.5f, 1);
        const InstrumentDef chip = Chip(Wave::Pulse25, 0.08f);
        const float notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) Note(fx.audio, chip, 0.05f * i, 0.045f, notes[i], rng);
        Note(fx.audio, Bell(0.2f), 0.2f, 0.1f, 96, rng, 0.5f);
        Finish(fx, 0.65f);
        all.push_back(std::move(fx));
    }
    {  // continue: a warm chord that swells, then two rising notes
        SoundEffect fx = Make("continue", 0.9f, 1);
        InstrumentDef pad;
        pad.wave = Wave::Saw;
        pad.unison = 2;
        pad.detuneCents = 8.0f;
        pad.amp = {0.12f, 0.3f, 0.7f, 0.25f};
        pad.cutoffHz = 1800.0f;
        pad.gain = 0.25f;
        for (float n : {60.0f, 64.0f, 67.0f}) Note(fx.audio, pad, 0.0f, 0.5f, n, rng);
        const InstrumentDef bell = Bell(0.3f);
        Note(fx.audio, bell, 0.25f, 0.1f, 79, rng, 0.7f);
        Note(fx.audio, bell, 0.38f, 0.2f, 84, rng, 0.9f);
        Finish(fx, 0.65f);
        all.push_back(std::move(fx));
    }
    {  // click: a crisp button click
        SoundEffect fx = Make("click", 0.05f, 1);
        RenderNoise(fx.audio, 0, 0.02f, 3500.0f, 2500.0f, 1.5f, 1.0f, 0.004f, rng);
        RenderSweep(fx.audio, 0, {0.05f, 1800.0f, 1200.0f, Wave::Sine, 0.5f, 0.0005f, 0.012f});
        Finish(fx, 0.5f);
        all.push_back(std::move(fx));
    }
    {  // tick: a soft wooden tick for the picker
        SoundEffect fx = Make("tick", 0.04f, 1);
        RenderSweep(fx.audio, 0, {0.04f, 1500.0f, 1300.0f, Wave::Sine, 0.5f, 0.0005f, 0.008f});
        RenderSweep(fx.audio, 0, {0.03f, 3100.0f, 3000.0f, Wave::Sine, 0.15f, 0.0005f, 0.004f});
        Finish(fx, 0.4f);
        all.push_back(std::move(fx));
    }
    {  // newbest: a small fanfare over a held chord
        SoundEffect fx = Make("newbest", 1.2f, 1);
        const InstrumentDef lead = Chip(Wave::Square, 0.15f);
        const float notes[] = {72, 76, 79};
        for (int i = 0; i < 3; ++i) Note(fx.audio, lead, 0.1f * i, 0.08f, notes[i], rng, 0.8f);
        InstrumentDef held = Chip(Wave::Square, 0.4f);
        held.vibratoCents = 20.0f;
        held.vibratoDelay = 0.15f;
        held.amp.release = 0.2f;
        Note(fx.audio, held, 0.3f, 0.55f, 84, rng);
        InstrumentDef pad = Chip(Wave::Triangle, 0.6f);
        pad.amp = {0.05f, 0.4f, 0.6f, 0.2f};
        for (float n : {60.0f, 64.0f, 67.0f}) Note(fx.audio, pad, 0.3f, 0.55f, n, rng, 0.7f);
        Note(fx.audio, Bell(0.35f), 0.3f, 0.1f, 96, rng, 0.4f);
        Finish(fx, 0.7f);
        all.push_back(std::move(fx));
    }
    return all;
}

}  // namespace songsynth
