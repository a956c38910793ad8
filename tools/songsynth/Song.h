#pragma once
// A song as data (tempo, key, chord progressions, drum patterns, instruments, sections) and the
// sequencer that renders it to stereo audio together with the ground truth of its drum hits.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/songsynth/Instruments.h"
#include "tools/songsynth/Synth.h"

namespace songsynth {

enum class ScaleKind { Major, Minor, Dorian, Mixolydian };

// One bar of drums on a 16-step grid. kick and snare: 'x' hit, 'o' soft (ghost) hit, '.' rest.
// hat: 'x' closed, 'o' soft closed, 'O' open, '.' rest.
struct DrumPattern {
    std::string kick;
    std::string snare;
    std::string hat;
};

struct Section {
    std::string name;
    int bars = 8;
    int drums = -1;         // index into SongDef::drumPatterns; -1: the drums drop out
    bool hatsOnly = false;  // only the hats of the pattern (intros, breaks that keep time)
    bool kickOnly = false;  // kick and hats without the snare (house intros)
    bool build = false;     // a snare roll that doubles in speed, a riser, silence on the last beat
    bool fill = true;       // the last bar ends in a fill when the next section has drums
    bool bass = true;
    bool chords = true;
    bool arp = false;
    int lead = -1;            // theme of the lead line, -1: no lead
    int progression = 0;      // index into SongDef::progressions
    float brightness = 1.0f;  // filter opening of chords and arp
};

struct SongDef {
    std::string id;
    std::string title;
    std::string style;
    float bpm = 120.0f;
    float swing = 0.0f;  // delay of the off-beat sixteenths, as a fraction of a sixteenth
    int root = 57;       // MIDI note of the key's tonic, in the chord register
    ScaleKind scale = ScaleKind::Minor;
    // Chord roots as scale degrees (0 = tonic), one per bar, repeated to fill a section.
    std::vector<std::vector<int>> progressions;
    bool sevenths = false;

    std::vector<DrumPattern> drumPatterns;
    KickDef kick;
    SnareDef snare;
    HatDef hat;

    InstrumentDef bass;
    InstrumentDef chords;
    InstrumentDef arp;
    InstrumentDef lead;
    // Step rhythms, 16 characters a bar. Bass: 'r' root, 'f' fifth, 'o' octave, 't' third,
    // '-' holds the previous note, '.' rest. Chords and arp: 'x' plays, '-' holds, '.' rest.
    std::string bassRhythm = "r-r-r-r-r-r-r-r-";
    std::string chordRhythm = "x---------------";
    std::string arpRhythm = "x.x.x.x.x.x.x.x.";
    float bassGate = 0.85f;  // fraction of the written length that a note is held
    float chordGate = 0.95f;
    float arpGate = 0.5f;
    int leadOctave = 1;        // octaves above `root`
    float leadDensity = 0.6f;  // how busy the melody is, 0..1
    float sidechain = 0.35f;   // how far a kick ducks bass and chords
    float reverb = 0.25f;      // send level of chords, arp, lead and snare
    float leadDelay = 0.25f;   // wet level of the dotted-eighth echo on the lead and arp
    uint64_t seed = 1;
    std::vector<Section> sections;
};

struct RenderedSong {
    StereoBuffer audio;
    // Ground truth: the frame at which each hit starts, ascending.
    std::vector<int64_t> kick;
    std::vector<int64_t> snare;
    std::vector<int64_t> hat;
    double Duration() const { return static_cast<double>(audio.Frames()) / SAMPLE_RATE; }
};

// Bars of all sections; the audio lasts that long plus a short tail for the last notes.
int TotalBars(const SongDef& song);
double SecondsPerBar(const SongDef& song);

// The master peak after limiting; decoding the Ogg Vorbis file may overshoot it by a few percent.
constexpr float MASTER_CEILING = 0.78f;

RenderedSong RenderSong(const SongDef& song);

}  // namespace songsynth
