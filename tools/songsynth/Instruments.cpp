/*
 * Adds synthesised notes to a stereo buffer, on top of what it already holds. A single note is
 * rendered as a chord of one; each note of a chord becomes one or more detuned, panned voices.
 * Their sum, with an optional sub sine, passes a DC blocker and a low-pass filter and is scaled by
 * one envelope for the whole chord. Each voice draws two random phases from the caller's
 * generator, so the order of calls and the number of voices affect the sound of later notes.
 */
#include "tools/songsynth/Instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace songsynth {

namespace {

// The gains already include the division by the unison count. Both phases are in cycles, 0..1, not
// radians.
struct Voice {
    Oscillator osc;
    float hz;
    float gainLeft, gainRight;
    float carrierPhase, modPhase;  // FM only
};

}  // namespace

void RenderChord(StereoBuffer& out, const InstrumentDef& def, size_t start, float gate,
                 const std::vector<float>& notes, const std::vector<float>& pans, float velocity,
                 float brightness, Rng& rng) {
    // With a gate of 0.5 s and a release of 0.1 the note lasts at most 0.5 + 0.7 = 1.2 s.
    const size_t length = static_cast<size_t>((gate + def.amp.release * 7.0f) * SAMPLE_RATE);
    const size_t end = std::min(out.Frames(), start + length);
    // The code below relies on at least one note (`voices[0]`, `min_element`). Returning here also
    // draws nothing from `rng`.
    if (start >= end || notes.empty()) return;

    const int unison = std::max(1, def.unison);
    std::vector<Voice> voices;
    for (size_t n = 0; n < notes.size(); ++n) {
        // A note without a pan of its own sits in the centre.
        const float pan = n < pans.size() ? pans[n] : 0.0f;
        for (int v = 0; v < unison; ++v) {
            // Voices spread evenly over -1..1; random phases keep stacked voices from starting in step.
            const float pos = unison == 1 ? 0.0f : -1.0f + 2.0f * v / (unison - 1);
            // Cents become a pitch factor: three voices at 12 cents get 2^-0.01, 1 and 2^0.01,
            // about 0.993, 1 and 1.007 times the pitch.
            Voice voice{Oscillator(def.wave, rng.Unit()),
                        MidiToHz(notes[n]) * std::pow(2.0f, pos * def.detuneCents / 1200.0f),
                        0.0f,
                        0.0f,
                        rng.Unit(),
                        0.0f};
            // With pan 0.5 and width 0.6, three voices land at -0.1, 0.5 and 1.0 (1.1 clamped).
            // Gains are divided by the unison count but not by the number of notes, so bigger
            // chords are louder.
            PanGains(std::clamp(pan + pos * def.width, -1.0f, 1.0f), voice.gainLeft, voice.gainRight);
            voice.gainLeft /= unison;
            voice.gainRight /= unison;
            voices.push_back(voice);
        }
    }
    // A single voice is one signal panned: it is filtered once and panned after the filter.
    const bool mono = voices.size() == 1;
    // The pan gains must be saved before they are set to 1; they are applied again when the sample
    // is added to the buffer.
    const float monoLeft = voices[0].gainLeft, monoRight = voices[0].gainRight;
    if (mono) voices[0].gainLeft = voices[0].gainRight = 1.0f;

    const float lowestHz = MidiToHz(*std::min_element(notes.begin(), notes.end()));
    Oscillator sub(Wave::Sine, 0.0f);
    Svf filterL, filterR;
    Envelope env(def.amp, gate);
    const float level = def.gain * velocity;
    // Per-frame factor that brings the FM index to 1/e of its value after `fmDecay` seconds; the
    // floor of 1 ms avoids a division by zero.
    const float fmCoef = std::exp(-1.0f / (std::max(def.fmDecay, 1e-3f) * SAMPLE_RATE));
    float fmIndex = def.fmIndex;
    float bend = 1.0f;  // vibrato as a pitch factor
    // FM at ratio 1 has a sideband at 0 Hz: a DC step at every note, which would thump and read
    // as a kick to a beat detector. A one-pole high-pass near 20 Hz removes it.
    const float dcPole = 1.0f - 2.0f * PI * 20.0f / SAMPLE_RATE;
    float dcInL = 0.0f, dcOutL = 0.0f, dcInR = 0.0f, dcOutR = 0.0f;
    const float fadeFrames = 0.003f * SAMPLE_RATE;

    for (size_t i = start; i < end; ++i) {
        const size_t n = i - start;
        // Filter and vibrato move slowly: update them every 16 frames.
        if (n % 16 == 0) {
            if (env.Done()) break;
            const float t = static_cast<float>(n) / SAMPLE_RATE;
            // The lowest note sets the key tracking for the whole chord. With cutoff 800, keyTrack
            // 0.5, a 440 Hz note and cutoffEnvHz 2000, the cutoff starts at 800 + 220 + 2000 =
            // 3020 Hz and is near 1756 Hz after `filterDecay` seconds, before brightness.
            const float cutoff =
                (def.cutoffHz + def.keyTrack * lowestHz + def.cutoffEnvHz * std::exp(-t / def.filterDecay)) *
                brightness;
            filterL.SetCutoff(cutoff, def.q);
            filterR.SetCutoff(cutoff, def.q);
            if (def.vibratoCents > 0.0f && t > def.vibratoDelay) {
                // Depth grows from 0 to full over 0.3 s after the delay, so a delay of 0.25 s
                // reaches full vibrato at 0.55 s.
                const float depth = std::min(1.0f, (t - def.vibratoDelay) / 0.3f) * def.vibratoCents;
                bend = std::pow(2.0f, depth * std::sin(2.0f * PI * def.vibratoHz * t) / 1200.0f);
            }
        }
        float l = 0.0f, r = 0.0f;
        if (def.fmRatio > 0.0f) {
            for (Voice& v : voices) {
                const float step = v.hz * bend / SAMPLE_RATE;
                v.modPhase += step * def.fmRatio;
                if (v.modPhase >= 1.0f) v.modPhase -= 1.0f;
                v.carrierPhase += step;
                if (v.carrierPhase >= 1.0f) v.carrierPhase -= 1.0f;
                // 0.5 / PI turns the index from radians to cycles: an index of 2 swings the phase
                // by about 0.32 cycles either way, so the argument can leave 0..1.
                const float s = SineCycles(v.carrierPhase + fmIndex * (0.5f / PI) * SineCycles(v.modPhase));
                l += s * v.gainLeft;
                r += s * v.gainRight;
            }
            // Decays once per frame, after the loop, so the voices of a frame share one index.
            fmIndex *= fmCoef;
        } else {
            for (Voice& v : voices) {
                const float s = v.osc.Next(v.hz * bend);
                l += s * v.gainLeft;
                r += s * v.gainRight;
            }
        }
        if (def.subLevel > 0.0f) {
            const float s = sub.Next(lowestHz * bend * 0.5f) * def.subLevel;
            l += s;
            r += s;
        }
        // A 3 ms fade at the very end keeps a cut tail from clicking.
        const float fadeOut = std::min(1.0f, static_cast<float>(length - n) / fadeFrames);
        // The fade counts down to the note's full length, not to `end`, so a note cut off by the
        // end of the buffer gets no fade there.
        const float e = env.Next() * level * fadeOut;
        // Output is the input's change plus most of the previous output, so a constant level dies
        // away. The previous input must be replaced only after it is used.
        dcOutL = l - dcInL + dcPole * dcOutL;
        dcInL = l;
        l = dcOutL;
        dcOutR = r - dcInR + dcPole * dcOutR;
        dcInR = r;
        r = dcOutR;
        if (mono) {
            const float y = filterL.Low(l) * e;
            out.left[i] += y * monoLeft;
            out.right[i] += y * monoRight;
        } else {
            out.left[i] += filterL.Low(l) * e;
            out.right[i] += filterR.Low(r) * e;
        }
    }
}

void RenderNote(StereoBuffer& out, const InstrumentDef& def, size_t start, float gate, float midi,
                float velocity, float pan, float brightness, Rng& rng) {
    // With a unison of 1 this takes the mono path, which filters once.
    RenderChord(out, def, start, gate, {midi}, {pan}, velocity, brightness, rng);
}

}  // namespace songsynth
