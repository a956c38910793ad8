// The song catalogue. Each song is a function returning its definition; Catalogue() lists them in
// the order the game shows them. Index: shared instruments, then one function per song.

#include "tools/songsynth/Songs.h"

namespace songsynth {

namespace {

// ---- Shared instruments --------------------------------------------------------------------------

InstrumentDef SawPad(float cutoff, float gain) {
    // Fields not assigned here keep the defaults of InstrumentDef, and the result is returned by
    // value, so a song can override single fields afterwards without touching other songs that use
    // the same helper.
    InstrumentDef d;
    d.wave = Wave::Saw;
    d.unison = 3;
    d.detuneCents = 12.0f;
    d.width = 0.7f;
    d.amp = {0.35f, 0.5f, 0.8f, 0.45f};
    d.cutoffHz = cutoff;
    d.q = 0.7f;
    d.gain = gain;
    return d;
}

// Songs pass cutoff, envelope depth and gain, then often replace the saw wave or the whole amp
// envelope. The bass is sequenced at brightness 1, so a section's brightness does not reach an
// instrument used in that slot.
InstrumentDef PluckBass(float cutoff, float env, float gain) {
    InstrumentDef d;
    d.wave = Wave::Saw;
    d.amp = {0.004f, 0.18f, 0.55f, 0.05f};
    d.cutoffHz = cutoff;
    d.cutoffEnvHz = env;
    d.filterDecay = 0.09f;
    d.q = 1.0f;
    d.gain = gain;
    return d;
}

InstrumentDef SynthLead(Wave wave, float cutoff, float gain) {
    InstrumentDef d;
    d.wave = wave;
    d.unison = 2;
    d.detuneCents = 6.0f;
    d.width = 0.3f;
    d.amp = {0.01f, 0.3f, 0.7f, 0.15f};
    d.cutoffHz = cutoff;
    d.cutoffEnvHz = 1500.0f;
    d.filterDecay = 0.15f;
    d.q = 0.9f;
    d.vibratoCents = 18.0f;
    d.vibratoDelay = 0.22f;
    d.gain = gain;
    return d;
}

// The one decay value sets three times: the second amp value takes it whole, the last amp value
// and the filter decay take 0.6 of it. A decay of 0.2 gives 0.2, 0.12 and 0.12, so changing it
// moves the note's loudness and its filter together.
InstrumentDef Pluck(Wave wave, float cutoff, float env, float decay, float gain) {
    InstrumentDef d;
    d.wave = wave;
    d.amp = {0.003f, decay, 0.0f, decay * 0.6f};
    d.cutoffHz = cutoff;
    d.cutoffEnvHz = env;
    d.filterDecay = decay * 0.6f;
    d.q = 1.1f;
    d.gain = gain;
    return d;
}

// Two-operator FM with a falling index: a soft electric piano when ratio is 1.
InstrumentDef FmKeys(float ratio, float index, float decay, float gain) {
    InstrumentDef d;
    d.fmRatio = ratio;
    d.fmIndex = index;
    d.fmDecay = decay;
    d.unison = 2;
    d.detuneCents = 4.0f;
    d.width = 0.5f;
    d.amp = {0.004f, 1.2f, 0.35f, 0.35f};
    d.cutoffHz = 6000.0f;
    d.q = 0.7f;
    d.gain = gain;
    return d;
}

// ---- Songs ---------------------------------------------------------------------------------------

SongDef NeonDrift() {
    SongDef s;
    s.id = "neon-drift";
    s.title = "Neon Drift";
    s.style = "synthwave";
    s.bpm = 100.0f;
    // Bass, chords and arpeggio are folded into fixed registers, so moving the root by 12 changes
    // only the lead, which starts at root + 12 * leadOctave.
    s.root = 57;  // A minor
    s.scale = ScaleKind::Minor;
    // Each section restarts its progression at its own bar 0 and takes entry bar % size, so no
    // inner list may be empty. Degrees 0, 5, 2, 6 in A minor are A, F, C and G.
    s.progressions = {{0, 5, 2, 6}, {5, 6, 0, 4}};
    // Each string needs one character for every one of the 16 steps, because DrumBar reads
    // positions 0 to 15 without checking the length.
    s.drumPatterns = {
        {"x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x."},
        {"x.......x.x.....", "....x.......x..o", "x.xox.x.x.xox.xO"},
    };
    s.kick = {130.0f, 50.0f, 0.025f, 0.12f, 0.05f, 0.95f};
    s.snare.bodyHz = 190.0f;
    s.snare.noiseDecay = 0.17f;
    s.bass = PluckBass(380.0f, 900.0f, 0.42f);
    // A rest ends a note, so each of these eight notes is one step long: 0.15 s at 100 bpm, held
    // for 0.85 of that, about 0.13 s. The closing 'o' sounds 12 semitones higher.
    s.bassRhythm = "r.r.r.r.r.r.r.o.";
    s.chords = SawPad(2200.0f, 0.1f);
    s.arp = Pluck(Wave::Square, 900.0f, 2500.0f, 0.18f, 0.09f);
    // A triad gives a cycle of ten tones, three up, their octave, then back down. Each bar starts
    // at index bar * 5 % 10, so even bars begin on the lowest tone and odd bars on the highest.
    s.arpRhythm = "xxxxxxxxxxxxxxxx";
    s.arpGate = 0.6f;
    s.lead = SynthLead(Wave::Saw, 1800.0f, 0.17f);
    // On even steps off the strong beats a note starts with chance 0.25 + 0.6 * 0.45 = 0.52.
    // Changing the density also changes how many random numbers the themes use, and with that the
    // drum variations and fills drawn later.
    s.leadDensity = 0.45f;
    s.reverb = 0.35f;
    // One generator seeded here makes the three themes first, then the drum noise, fills and
    // velocity changes, so a new seed gives a new melody as well as new drums.
    s.seed = 101;
    // Values follow the field order of Section: name, bars, drums, hatsOnly, kickOnly, build,
    // fill, bass, chords, arp, lead, progression, brightness. Two swapped flags still compile. A
    // build needs a drums index of 0 or more, although its roll ignores the pattern, since DrumBar
    // returns early on -1.
    s.sections = {
        {"intro", 4, 0, true, false, false, false, false, true, false, -1, 0, 0.45f},
        {"verse", 8, 0, false, false, false, true, true, true, true, -1, 0, 0.7f},
        {"build", 4, 0, false, false, true, true, true, true, true, -1, 0, 0.6f},
        {"chorus", 8, 1, false, false, false, true, true, true, true, 0, 1, 1.0f},
        {"break", 4, -1, false, false, false, false, false, true, false, 1, 0, 0.6f},
        {"verse 2", 8, 0, false, false, false, true, true, true, true, 1, 0, 0.8f},
        {"chorus 2", 8, 1, false, false, false, true, true, true, true, 0, 1, 1.0f},
        {"outro", 4, 0, true, false, false, false, false, true, true, -1, 0, 0.4f},
    };
    return s;
}

SongDef PaperKites() {
    SongDef s;
    s.id = "paper-kites";
    s.title = "Paper Kites";
    s.style = "lo-fi hip hop";
    s.bpm = 90.0f;
    // Odd steps come late by 0.22 of a sixteenth: at 90 bpm a step is 167 ms, so the delay is
    // about 37 ms. It moves drums and tonal notes alike, such as the bass note on step 7.
    s.swing = 0.22f;
    s.root = 53;  // F major, seventh chords
    s.scale = ScaleKind::Major;
    // Chords get a fourth tone, and all tones are folded into notes 57 to 68 and sorted. Degree 1
    // here gives 55, 58, 62, 65, which becomes 58, 62, 65, 67 with the root on top.
    s.sevenths = true;
    s.progressions = {{1, 4, 0, 5}, {3, 2, 1, 4}};
    s.drumPatterns = {
        {"x......x..x.....", "....x.......x...", "x.x.x.x.x.x.x.x."},
        {"x.....xx..x...x.", "....x..o....x...", "x.xox.x.x.xox.x."},
    };
    s.kick = {115.0f, 48.0f, 0.03f, 0.13f, 0.04f, 0.9f};
    s.snare.bodyHz = 210.0f;
    s.snare.noiseDecay = 0.09f;
    s.snare.noiseHighHz = 4500.0f;
    s.snare.noiseGain = 0.55f;
    s.hat.cutoffHz = 7500.0f;
    s.hat.gain = 0.2f;
    s.bass = PluckBass(300.0f, 400.0f, 0.5f);
    s.bass.wave = Wave::Triangle;
    s.bassRhythm = "r-----.r--f-----";
    s.bassGate = 0.9f;
    s.chords = FmKeys(1.0f, 1.6f, 0.6f, 0.12f);
    s.chordRhythm = "x------.x-------";
    s.lead = FmKeys(3.0f, 1.1f, 0.25f, 0.16f);
    s.lead.unison = 1;
    s.lead.amp = {0.005f, 0.6f, 0.2f, 0.3f};
    s.leadOctave = 1;
    s.leadDensity = 0.35f;
    s.sidechain = 0.2f;
    s.reverb = 0.4f;
    s.leadDelay = 0.2f;
    s.seed = 202;
    // Theme numbers choose a melody, not its pitches: notes are stored relative to the chord, so
    // theme 1 follows whichever progression its section names.
    s.sections = {
        {"intro", 4, -1, false, false, false, false, false, true, false, -1, 0, 0.8f},
        {"a", 8, 0, false, false, false, true, true, true, false, -1, 0, 1.0f},
        {"b", 8, 0, false, false, false, true, true, true, false, 0, 1, 1.0f},
        {"break", 4, 1, true, false, false, false, false, true, false, 1, 0, 1.0f},
        {"a 2", 8, 1, false, false, false, true, true, true, false, 1, 0, 1.0f},
        {"b 2", 8, 0, false, false, false, true, true, true, false, 0, 1, 1.0f},
        {"outro", 4, -1, false, false, false, false, false, true, false, -1, 0, 0.8f},
    };
    return s;
}

SongDef SugarRush() {
    SongDef s;
    s.id = "sugar-rush";
    s.title = "Sugar Rush";
    s.style = "house";
    s.bpm = 124.0f;
    s.root = 53;  // F minor
    s.scale = ScaleKind::Minor;
    s.sevenths = true;
    s.progressions = {{0, 5, 3, 4}, {0, 0, 5, 6}};
    s.drumPatterns = {
        {"x...x...x...x...", "....x.......x...", "..x...x...x...x."},
        {"x...x...x...x...", "....x.......x...", "ooxoooxoooxoooxo"},
    };
    s.kick = {135.0f, 52.0f, 0.022f, 0.12f, 0.05f, 1.0f};
    s.snare.bodyHz = 200.0f;
    s.snare.bodyGain = 0.5f;
    s.snare.noiseGain = 0.6f;
    s.hat.openDecay = 0.09f;
    s.bass = PluckBass(500.0f, 700.0f, 0.45f);
    s.bass.wave = Wave::Square;
    // The bass enters on steps 2, 6, 10 and 14, between the pattern's kicks on 0, 4, 8 and 12.
    // Step 2 comes 242 ms after the kick, when the 250 ms sidechain dip has almost ended.
    s.bassRhythm = "..r-..r-..r-..o-";
    s.chords = Pluck(Wave::Saw, 1100.0f, 1800.0f, 0.22f, 0.1f);
    s.chords.unison = 2;
    s.chords.detuneCents = 10.0f;
    s.chordRhythm = "..x...x...x..x..";
    s.chordGate = 0.7f;
    // The arpeggio slot serves as a pad: with one held note a bar, the sequencer plays a single
    // chord tone. Four-tone chords make a cycle of 14, so successive bars take indices 0, 5, 10, 1
    // and so on.
    s.arp = SawPad(1800.0f, 0.07f);
    s.arpRhythm = "x---------------";
    s.arpGate = 1.0f;
    s.lead = FmKeys(2.0f, 2.2f, 0.15f, 0.15f);
    s.lead.amp = {0.003f, 0.4f, 0.3f, 0.25f};
    s.leadDensity = 0.55f;
    s.sidechain = 0.55f;
    s.reverb = 0.3f;
    s.seed = 303;
    // The chord stabs sound only in "drop 2"; the pad in the arp slot carries the harmony in the
    // groove, builds, break and outro. The 12 bars of "drop 2" end on the theme's plain answer, as
    // the resolving one needs bars 6 and 7 of an eight-bar cycle.
    s.sections = {
        {"intro", 8, 0, false, true, false, false, false, false, false, -1, 0, 0.5f},
        {"groove", 8, 1, false, false, false, true, true, false, true, -1, 0, 0.6f},
        {"build", 4, 0, false, false, true, true, true, false, true, -1, 0, 0.5f},
        {"drop", 16, 1, false, false, false, true, true, false, false, 0, 0, 1.0f},
        {"break", 8, -1, false, false, false, false, false, false, true, 1, 1, 0.7f},
        {"build 2", 4, 0, false, false, true, true, true, false, true, -1, 1, 0.5f},
        {"drop 2", 12, 1, false, false, false, true, true, true, false, 0, 0, 1.0f},
        {"outro", 4, 0, false, true, false, false, false, false, true, -1, 0, 0.5f},
    };
    return s;
}

SongDef CometTail() {
    SongDef s;
    s.id = "comet-tail";
    s.title = "Comet Tail";
    s.style = "drum and bass";
    s.bpm = 172.0f;
    s.root = 52;  // E minor
    s.scale = ScaleKind::Minor;
    s.progressions = {{0, 0, 5, 3}, {0, 6, 5, 4}};
    s.drumPatterns = {
        {"x.........x.....", "....x.......x...", "x.x.x.x.x.x.x.x."},
        {"x.x.......x..x..", "....x..o.o..x...", "x.xxx.x.x.xxx.xO"},
    };
    s.kick = {130.0f, 55.0f, 0.02f, 0.11f, 0.05f, 0.95f};
    s.snare.bodyHz = 220.0f;
    s.snare.bodyDecay = 0.05f;
    s.snare.noiseDecay = 0.1f;
    s.snare.gain = 0.9f;
    s.hat.closedDecay = 0.02f;
    s.bass = PluckBass(450.0f, 300.0f, 0.4f);
    s.bass.unison = 2;
    s.bass.detuneCents = 18.0f;
    s.bass.width = 0.2f;
    s.bass.amp = {0.01f, 0.4f, 0.8f, 0.08f};
    // In the last bar of a build with bass, the note on step 12 is dropped to leave the final beat
    // open.
    s.bassRhythm = "r-------....r---";
    s.chords = SawPad(1600.0f, 0.11f);
    s.chords.amp = {0.6f, 0.5f, 0.85f, 0.9f};
    s.arp = Pluck(Wave::Triangle, 3000.0f, 2000.0f, 0.25f, 0.12f);
    s.arpRhythm = "x..x..x.x..x..x.";
    s.lead = SynthLead(Wave::Square, 2200.0f, 0.13f);
    s.lead.amp = {0.02f, 0.4f, 0.7f, 0.25f};
    s.leadOctave = 1;
    s.leadDensity = 0.3f;
    // The dip lasts 0.6 of a beat, capped at 0.25 s. Above 144 bpm the tempo decides: at 172 bpm
    // it is about 0.21 s.
    s.sidechain = 0.3f;
    s.reverb = 0.45f;
    s.seed = 404;
    s.sections = {
        {"intro", 8, -1, false, false, false, false, false, true, true, -1, 0, 0.6f},
        {"build", 4, 0, false, false, true, true, false, true, true, -1, 0, 0.6f},
        {"drop", 16, 0, false, false, false, true, true, true, false, -1, 0, 1.0f},
        {"break", 8, 0, true, false, false, false, false, true, true, 0, 1, 0.8f},
        {"build 2", 4, 0, false, false, true, true, true, true, true, -1, 1, 0.6f},
        {"drop 2", 16, 1, false, false, false, true, true, true, false, 0, 0, 1.0f},
        {"outro", 8, -1, false, false, false, false, false, true, true, -1, 0, 0.6f},
    };
    return s;
}

SongDef PixelMeadow() {
    SongDef s;
    s.id = "pixel-meadow";
    s.title = "Pixel Meadow";
    s.style = "chiptune";
    s.bpm = 150.0f;
    s.root = 55;  // G major
    s.scale = ScaleKind::Major;
    s.progressions = {{0, 4, 5, 3}, {3, 4, 0, 0}};
    s.drumPatterns = {
        {"x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x."},
        {"x.....x.x.x.....", "....x.......x.x.", "xxx.xxx.xxx.xxxO"},
    };
    s.kick = {135.0f, 52.0f, 0.02f, 0.11f, 0.05f, 0.9f};
    s.snare.bodyHz = 230.0f;
    s.snare.noiseDecay = 0.08f;
    s.hat.closedDecay = 0.018f;
    s.hat.gain = 0.22f;
    s.bass = Pluck(Wave::Triangle, 4000.0f, 0.0f, 0.2f, 0.5f);
    // Replaces all four amp values that Pluck derived from its decay, including the zero in third
    // place; the filter decay of 0.12 stays.
    s.bass.amp = {0.002f, 0.1f, 0.8f, 0.03f};
    s.bassRhythm = "r.o.r.o.r.o.f.o.";
    s.bassGate = 0.7f;
    s.chords = Pluck(Wave::Pulse25, 5000.0f, 0.0f, 0.12f, 0.05f);
    s.chords.amp = {0.002f, 0.12f, 0.3f, 0.05f};
    s.chordRhythm = "x.x.x.x.x.x.x.x.";
    s.chordGate = 0.5f;
    s.arp = Pluck(Wave::Square, 6000.0f, 0.0f, 0.1f, 0.07f);
    s.arp.amp = {0.002f, 0.08f, 0.5f, 0.03f};
    s.arpRhythm = "xxxxxxxxxxxxxxxx";
    s.lead = SynthLead(Wave::Square, 7000.0f, 0.14f);
    s.lead.unison = 1;
    s.lead.cutoffEnvHz = 0.0f;
    s.lead.vibratoCents = 25.0f;
    s.lead.vibratoHz = 6.5f;
    s.leadDensity = 0.7f;
    s.sidechain = 0.1f;
    s.reverb = 0.15f;
    s.leadDelay = 0.15f;
    s.seed = 505;
    // The bridge uses theme 2, the last of the three made per song; a higher index would wrap
    // round to theme 0.
    s.sections = {
        {"intro", 4, -1, false, false, false, false, false, false, true, -1, 0, 1.0f},
        {"a", 8, 0, false, false, false, true, true, true, false, 0, 0, 1.0f},
        {"b", 8, 1, false, false, false, true, true, false, true, 1, 1, 1.0f},
        {"a 2", 8, 0, false, false, false, true, true, true, false, 0, 0, 1.0f},
        {"bridge", 8, 0, true, false, false, true, true, false, true, 2, 1, 1.0f},
        {"b 2", 8, 1, false, false, false, true, true, false, true, 1, 1, 1.0f},
        {"a 3", 8, 0, false, false, false, true, true, true, true, 0, 0, 1.0f},
        {"outro", 4, -1, false, false, false, true, false, false, true, -1, 1, 1.0f},
    };
    return s;
}

SongDef VelvetBicycle() {
    SongDef s;
    s.id = "velvet-bicycle";
    s.title = "Velvet Bicycle";
    s.style = "funk";
    s.bpm = 112.0f;
    s.swing = 0.08f;
    s.root = 50;  // D dorian
    s.scale = ScaleKind::Dorian;
    s.sevenths = true;
    s.progressions = {{0, 0, 3, 3}, {5, 6, 0, 3}};
    s.drumPatterns = {
        {"x..x..x...x..x..", "....x..o.o..x..o", "xoxoxoxoxoxoxoxO"},
        {"x.x...x...x.x...", "....x..o....x.o.", "xoxoxOxoxoxoxOxo"},
    };
    s.kick = {125.0f, 50.0f, 0.025f, 0.11f, 0.05f, 0.95f};
    s.snare.bodyHz = 200.0f;
    s.snare.noiseDecay = 0.12f;
    s.snare.bodyGain = 0.6f;
    s.hat.gain = 0.2f;
    s.bass = PluckBass(600.0f, 1400.0f, 0.45f);
    s.bass.wave = Wave::Square;
    s.bass.amp = {0.003f, 0.12f, 0.4f, 0.04f};
    // 'f' and 't' count scale degrees from the chord, so their size varies. 't' is 3 semitones
    // over degree 0 but 4 over degree 3, and 'f' over degree 5 is 6 semitones instead of 7.
    s.bassRhythm = "r..ro..r.-f.r.t.";
    s.bassGate = 0.6f;
    s.chords = FmKeys(3.0f, 1.8f, 0.08f, 0.065f);
    s.chords.amp = {0.002f, 0.15f, 0.2f, 0.06f};
    s.chordRhythm = ".x.x..x..x.x..x.";
    s.chordGate = 0.5f;
    s.arp = SawPad(2500.0f, 0.07f);
    s.arpRhythm = "x---------------";
    s.arpGate = 1.0f;
    s.lead = SynthLead(Wave::Pulse25, 2500.0f, 0.15f);
    s.leadDensity = 0.6f;
    s.sidechain = 0.2f;
    s.reverb = 0.25f;
    s.seed = 606;
    s.sections = {
        {"intro", 4, 0, false, false, false, false, false, true, false, -1, 0, 1.0f},
        {"verse", 8, 0, false, false, false, true, true, true, false, -1, 0, 1.0f},
        {"chorus", 8, 1, false, false, false, true, true, true, true, 0, 1, 1.0f},
        {"verse 2", 8, 0, false, false, false, true, true, true, false, 1, 0, 1.0f},
        {"bass break", 4, 1, false, false, false, true, true, false, false, -1, 0, 1.0f},
        {"chorus 2", 8, 1, false, false, false, true, true, true, true, 0, 1, 1.0f},
        {"outro", 4, 0, true, false, false, false, false, true, true, -1, 0, 1.0f},
    };
    return s;
}

}  // namespace

// Each call builds all definitions anew, so a caller may change its copies. The song functions are
// local to this source, so a new song is reachable only once it is listed here.
std::vector<SongDef> Catalogue() {
    return {NeonDrift(), PaperKites(), SugarRush(), CometTail(), PixelMeadow(), VelvetBicycle()};
}

}  // namespace songsynth
