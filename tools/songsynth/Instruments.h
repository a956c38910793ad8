#pragma once
// Tonal instruments: one general voice (unison oscillators or a two-operator FM pair, through an
// enveloped low-pass filter) is enough for the pads, plucks, leads, basses and pianos of the songs.

#include <cstddef>
#include <vector>

#include "tools/songsynth/Synth.h"

namespace songsynth {

struct InstrumentDef {
    Wave wave = Wave::Saw;
    int unison = 1;            // oscillators per note, detuned and spread across the stereo field
    float detuneCents = 0.0f;  // spread of the unison voices, outermost to centre
    float width = 0.6f;        // stereo width of the unison voices, 0..1
    float subLevel = 0.0f;     // sine an octave below, for weight in basses
    Adsr amp;
    float cutoffHz = 4000.0f;  // low-pass cutoff at rest
    float cutoffEnvHz = 0.0f;  // added at the onset and decaying with filterDecay: the pluck
    float filterDecay = 0.2f;
    float keyTrack = 0.0f;  // cutoff follows the pitch: cutoff += keyTrack * note frequency
    float q = 0.8f;
    float vibratoHz = 5.5f;
    float vibratoCents = 0.0f;
    float vibratoDelay = 0.25f;  // s before vibrato fades in, so short notes stay straight
    // When fmRatio > 0 each voice is a sine phase-modulated by a sine at fmRatio times the pitch,
    // with a modulation index falling from fmIndex at fmDecay: electric piano, bells, clav.
    float fmRatio = 0.0f;
    float fmIndex = 0.0f;
    float fmDecay = 0.5f;
    float gain = 0.25f;
};

// Renders one note of `gate` seconds starting exactly at frame `start`, plus its release tail.
// `brightness` scales the filter cutoff (sections open and close the filter).
void RenderNote(StereoBuffer& out, const InstrumentDef& def, size_t start, float gate, float midi,
                float velocity, float pan, float brightness, Rng& rng);

// Renders several notes that share one envelope and one filter (a chord), each note at its own pan.
void RenderChord(StereoBuffer& out, const InstrumentDef& def, size_t start, float gate,
                 const std::vector<float>& notes, const std::vector<float>& pans, float velocity,
                 float brightness, Rng& rng);

}  // namespace songsynth
