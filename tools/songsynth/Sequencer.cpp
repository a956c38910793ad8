// The sequencer: walks a song's sections bar by bar on a grid of sixteenths, writes every drum hit,
// bass note, chord, arpeggio and lead note into its bus, then mixes the buses.
//
// Index: harmony helpers, the lead-line generator, drums of one bar, the tonal parts of one bar,
// RenderSong (buses, sidechain, effects, master).

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>

#include "tools/songsynth/Song.h"

namespace songsynth {

namespace {

constexpr int STEPS_PER_BAR = 16;
constexpr float TAIL_SECONDS = 2.5f;  // after the last bar: releases and reverb ring out

// ---- Harmony -------------------------------------------------------------------------------------

int ScaleSemitone(ScaleKind scale, int degree) {
    static const int SCALES[4][7] = {
        {0, 2, 4, 5, 7, 9, 11},  // major
        {0, 2, 3, 5, 7, 8, 10},  // natural minor
        {0, 2, 3, 5, 7, 9, 10},  // dorian
        {0, 2, 4, 5, 7, 9, 10},  // mixolydian
    };
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int d = degree - 7 * octave;
    return SCALES[static_cast<int>(scale)][d] + 12 * octave;
}

// Moves a note by octaves until it lies within [centre - 6, centre + 6).
int FoldNear(int note, int centre) {
    while (note >= centre + 6) note -= 12;
    while (note < centre - 6) note += 12;
    return note;
}

// Chord roots above the fourth degree are taken from below, so that bass and melody, which are
// written relative to the chord, stay in a compact register.
int CompactDegree(int degree) {
    const int d = ((degree % 7) + 7) % 7;
    return d > 3 ? d - 7 : d;
}

// Registers, as the MIDI note at the middle of a one-octave window. Bass roots lie in A#2..A3
// (117..220 Hz): above the band a spectral beat detector reads kicks from, so that bass notes are
// not taken for kicks, and still low on the phone speakers the game plays on. Chords lie in
// A3..G#4, between the bass and the lead.
constexpr int BASS_CENTRE = 52;
constexpr int CHORD_CENTRE = 63;

std::vector<int> ChordVoicing(const SongDef& song, int chordDegree) {
    std::vector<int> notes;
    const int tones = song.sevenths ? 4 : 3;
    for (int k = 0; k < tones; ++k) {
        const int note = song.root + ScaleSemitone(song.scale, chordDegree + 2 * k);
        notes.push_back(FoldNear(note, CHORD_CENTRE));
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

int ChordAt(const SongDef& song, const Section& section, int bar) {
    const std::vector<int>& prog = song.progressions[section.progression];
    return prog[bar % prog.size()];
}

// ---- Lead line -----------------------------------------------------------------------------------

// A note of a two-bar phrase: onset step (0..31), length in steps, and pitch as scale degrees
// above the root of the chord under it.
struct MelodyNote {
    int step;
    int length;
    int offset;
};

// Themes are built call-and-answer: call, answer, call, second answer over eight bars.
struct Theme {
    std::vector<MelodyNote> call;
    std::vector<MelodyNote> answer;
    std::vector<MelodyNote> finalAnswer;
};

int NearestChordTone(int offset) {
    static const int TONES[] = {-5, -3, 0, 2, 4, 7, 9};  // root, third and fifth in three octaves
    int best = TONES[0];
    for (int t : TONES) {
        if (std::abs(t - offset) < std::abs(best - offset)) best = t;
    }
    return best;
}

std::vector<MelodyNote> MakePhrase(Rng& rng, float density, int startOffset, bool resolve) {
    std::vector<int> onsets;
    for (int step = 0; step < 32; step += 2) {
        const bool strong = step % 8 == 0;
        float p = strong ? 0.85f : 0.25f + 0.6f * density;
        if (step % 16 == 14) p *= 0.6f;
        if (resolve && step > 24) p = 0.0f;  // the final answer ends on a held note
        if (resolve && step == 24) p = 1.0f;
        if (step == 0 || rng.Chance(p)) onsets.push_back(step);
        // Now and then a sixteenth pickup for some syncopation.
        if (step < 30 && !(resolve && step >= 22) && rng.Chance(0.12f * density)) onsets.push_back(step + 1);
    }
    std::vector<MelodyNote> notes;
    int offset = startOffset;
    for (size_t k = 0; k < onsets.size(); ++k) {
        const int step = onsets[k];
        const int next = k + 1 < onsets.size() ? onsets[k + 1] : 32;
        if (step % 8 == 0) {
            offset = NearestChordTone(offset + rng.Int(5) - 2);
        } else {
            static const int MOVES[] = {-2, -1, -1, 1, 1, 2, 0, 3, -3};
            offset += MOVES[rng.Int(9)];
        }
        offset = std::clamp(offset, -3, 9);
        if (resolve && k + 1 == onsets.size()) offset = offset > 3 ? 4 : 0;
        notes.push_back({step, std::min(next - step, resolve && next == 32 ? 8 : 6), offset});
    }
    return notes;
}

Theme MakeTheme(Rng& rng, float density) {
    Theme theme;
    const int start = rng.Chance(0.5f) ? 4 : 2;
    theme.call = MakePhrase(rng, density, start, false);
    theme.answer = MakePhrase(rng, density, 2, false);
    theme.finalAnswer = theme.answer;
    // The final answer keeps the answer's first bar and resolves in the second.
    std::vector<MelodyNote> resolved = MakePhrase(rng, density, theme.answer.back().offset, true);
    theme.finalAnswer.erase(std::remove_if(theme.finalAnswer.begin(), theme.finalAnswer.end(),
                                           [](const MelodyNote& n) { return n.step >= 16; }),
                            theme.finalAnswer.end());
    for (const MelodyNote& n : resolved) {
        if (n.step >= 16) theme.finalAnswer.push_back(n);
    }
    for (MelodyNote& n : theme.finalAnswer) {
        if (n.step < 16) n.length = std::min(n.length, 16 - n.step);
    }
    return theme;
}

// ---- Rendering state -----------------------------------------------------------------------------

struct Buses {
    explicit Buses(size_t frames)
        : drums(frames), snare(frames), bass(frames), chords(frames), arp(frames), lead(frames), fx(frames) {}
    StereoBuffer drums, snare, bass, chords, arp, lead, fx;
};

// Adds `sample` into `out` from frame `start`, scaled by `gain`.
void MixAt(StereoBuffer& out, size_t start, const StereoBuffer& sample, float gain) {
    const size_t n = start < out.Frames() ? std::min(sample.Frames(), out.Frames() - start) : 0;
    for (size_t i = 0; i < n; ++i) {
        out.left[start + i] += sample.left[i] * gain;
        out.right[start + i] += sample.right[i] * gain;
    }
}

// Drops the silent frames at the end of a render.
void TrimSilence(StereoBuffer& b) {
    size_t n = b.Frames();
    while (n > 0 && b.left[n - 1] == 0.0f && b.right[n - 1] == 0.0f) --n;
    b.left.resize(n);
    b.right.resize(n);
}

constexpr int DRUM_VARIANTS = 4;  // each drum is rendered this many times, with different noise

struct Renderer {
    const SongDef& song;
    Buses buses;
    RenderedSong result;
    Rng rng;
    std::vector<Theme> themes;
    double stepFrames;
    float stepSeconds;
    // Every voice here is linear in its velocity, so a hit or note is rendered once at velocity 1
    // and mixed in scaled: songs repeat their chords and drums, and this makes rendering fast.
    std::vector<StereoBuffer> kicks, snares, closedHats, openHats;
    std::map<std::vector<float>, StereoBuffer> noteCache;

    Renderer(const SongDef& s, size_t frames)
        : song(s),
          buses(frames),
          rng(s.seed),
          stepFrames(60.0 / s.bpm / 4.0 * SAMPLE_RATE),
          stepSeconds(static_cast<float>(60.0 / s.bpm / 4.0)) {
        for (int t = 0; t < 3; ++t) themes.push_back(MakeTheme(rng, s.leadDensity));
        for (int v = 0; v < DRUM_VARIANTS; ++v) {
            kicks.emplace_back(SAMPLE_RATE * 2);
            RenderKick(kicks.back(), 0, song.kick, 1.0f);
            snares.emplace_back(SAMPLE_RATE * 2);
            RenderSnare(snares.back(), 0, song.snare, 1.0f, -0.1f, rng);
            closedHats.emplace_back(SAMPLE_RATE);
            RenderHat(closedHats.back(), 0, song.hat, 1.0f, false, 0.3f, rng);
            openHats.emplace_back(SAMPLE_RATE * 2);
            RenderHat(openHats.back(), 0, song.hat, 1.0f, true, 0.3f, rng);
        }
        for (auto* set : {&kicks, &snares, &closedHats, &openHats}) {
            for (StereoBuffer& b : *set) TrimSilence(b);
        }
    }

    // The frame of a global sixteenth; off-beat sixteenths are late by the swing.
    size_t StepFrame(long globalStep) const {
        double f = globalStep * stepFrames;
        if (globalStep % 2 == 1) f += song.swing * stepFrames;
        return static_cast<size_t>(std::llround(f));
    }

    float Humanize() { return rng.Range(-0.06f, 0.06f); }

    void Kick(long step, float velocity) {
        const size_t frame = StepFrame(step);
        MixAt(buses.drums, frame, kicks[rng.Int(DRUM_VARIANTS)], velocity);
        result.kick.push_back(static_cast<int64_t>(frame));
    }
    void Snare(long step, float velocity) {
        const size_t frame = StepFrame(step);
        MixAt(buses.snare, frame, snares[rng.Int(DRUM_VARIANTS)], velocity);
        result.snare.push_back(static_cast<int64_t>(frame));
    }
    void Hat(long step, float velocity, bool open) {
        const size_t frame = StepFrame(step);
        MixAt(buses.drums, frame, (open ? openHats : closedHats)[rng.Int(DRUM_VARIANTS)], velocity);
        result.hat.push_back(static_cast<int64_t>(frame));
    }

    // Plays a note or chord of instrument `which` (its index in the song's instrument list).
    void Play(StereoBuffer& bus, int which, const InstrumentDef& def, long step, float gate,
              const std::vector<float>& pitches, const std::vector<float>& pans, float velocity,
              float brightness) {
        const float gateFrames = std::round(gate * SAMPLE_RATE);
        std::vector<float> key = {static_cast<float>(which), gateFrames, brightness};
        key.insert(key.end(), pitches.begin(), pitches.end());
        key.insert(key.end(), pans.begin(), pans.end());
        auto it = noteCache.find(key);
        if (it == noteCache.end()) {
            StereoBuffer render(static_cast<size_t>(gateFrames + def.amp.release * 7.0f * SAMPLE_RATE) + 1);
            RenderChord(render, def, 0, gateFrames / SAMPLE_RATE, pitches, pans, 1.0f, brightness, rng);
            TrimSilence(render);
            it = noteCache.emplace(std::move(key), std::move(render)).first;
        }
        MixAt(bus, StepFrame(step), it->second, velocity);
    }

    void DrumBar(const Section& sec, const Section* next, int bar, long barStep, bool sectionStart);
    void TonalBar(const Section& sec, int bar, long barStep);
};

// ---- Drums of one bar ----------------------------------------------------------------------------

void Renderer::DrumBar(const Section& sec, const Section* next, int bar, long barStep, bool sectionStart) {
    if (sec.drums < 0) return;
    const DrumPattern& pat = song.drumPatterns[sec.drums];
    const bool lastBar = bar == sec.bars - 1;

    if (sec.build) {
        // Kick on the beats, a snare roll that doubles in speed, and one silent beat before the drop.
        const float progress = static_cast<float>(bar) / sec.bars;
        const int interval = progress < 0.5f ? 4 : (progress < 0.75f ? 2 : 1);
        for (int s = 0; s < STEPS_PER_BAR; ++s) {
            if (lastBar && s >= 12) break;
            const float rise = (bar * STEPS_PER_BAR + s) / static_cast<float>(sec.bars * STEPS_PER_BAR);
            if (s % 4 == 0) Kick(barStep + s, 0.9f + Humanize());
            if (s % interval == 0) Snare(barStep + s, 0.45f + 0.5f * rise + Humanize());
            if (s % 2 == 0 && !lastBar) Hat(barStep + s, 0.6f + Humanize(), false);
        }
        return;
    }

    const bool fullNext = next != nullptr && next->drums >= 0 && !next->hatsOnly;
    const bool fillBar = lastBar && sec.fill && !sec.hatsOnly && fullNext;
    // Every fourth bar (but not a fill bar) varies the groove a little.
    const int variation = (bar % 4 == 3 && !fillBar) ? 1 + rng.Int(4) : 0;
    static const char* FILLS[] = {"x.x.xxxx", "xx.xx.xx", "x.xxx.xx", "..xxxxxx"};
    const char* fill = FILLS[rng.Int(4)];

    for (int s = 0; s < STEPS_PER_BAR; ++s) {
        const long step = barStep + s;
        const bool inFill = fillBar && s >= 8;
        char k = pat.kick[s], sn = pat.snare[s], h = pat.hat[s];
        if (sec.hatsOnly) k = sn = '.';
        if (sec.kickOnly) sn = '.';
        if (inFill) {
            k = s == 8 ? 'x' : '.';
            sn = fill[s - 8];
            h = '.';
        }
        if (variation == 1 && s == 14 && k == '.' && !sec.hatsOnly) k = 'o';
        if (variation == 2 && s == 10 && k == '.' && !sec.hatsOnly) k = 'o';
        if (variation == 3 && s == 14) h = 'O';
        if (variation == 4 && s == 15 && sn == '.' && !sec.hatsOnly && !sec.kickOnly) sn = 'o';
        // A new section with full drums opens with a crash of the open hat.
        if (sectionStart && s == 0 && !sec.hatsOnly) h = 'O';

        if (k != '.') Kick(step, (k == 'x' ? 0.95f : 0.7f) + Humanize());
        if (sn != '.') {
            const float v = inFill ? 0.6f + 0.05f * (s - 8) : (sn == 'x' ? 0.9f : 0.32f);
            Snare(step, v + Humanize());
        }
        if (h != '.') Hat(step, (h == 'o' ? 0.55f : 0.85f) + Humanize(), h == 'O');
    }
}

// ---- Tonal parts of one bar ----------------------------------------------------------------------

// Calls fn(step, lengthInSteps, symbol) for every note of a 16-step rhythm string.
template <typename Fn>
void ForEachNote(const std::string& rhythm, Fn fn) {
    for (int s = 0; s < STEPS_PER_BAR; ++s) {
        const char c = rhythm[s];
        if (c == '.' || c == '-') continue;
        int len = 1;
        while (s + len < STEPS_PER_BAR && rhythm[s + len] == '-') ++len;
        fn(s, len, c);
    }
}

void Renderer::TonalBar(const Section& sec, int bar, long barStep) {
    const int chord = ChordAt(song, sec, bar);
    const std::vector<int> voicing = ChordVoicing(song, chord);
    const bool lastBar = bar == sec.bars - 1;
    // Builds open the filter as they go and leave the last beat to the chords alone.
    float brightness = sec.brightness;
    if (sec.build) brightness += (1.0f - sec.brightness) * static_cast<float>(bar + 1) / sec.bars;
    auto silenced = [&](int s) { return sec.build && lastBar && s >= 12; };

    if (sec.bass) {
        const int rootNote = FoldNear(song.root + ScaleSemitone(song.scale, chord), BASS_CENTRE);
        auto above = [&](int degrees) {
            return ScaleSemitone(song.scale, chord + degrees) - ScaleSemitone(song.scale, chord);
        };
        ForEachNote(song.bassRhythm, [&](int s, int len, char c) {
            if (silenced(s)) return;
            int note = rootNote;
            if (c == 'o') note += 12;
            if (c == 'f') note += above(4);
            if (c == 't') note += above(2);
            Play(buses.bass, 0, song.bass, barStep + s, len * stepSeconds * song.bassGate,
                 {static_cast<float>(note)}, {0.0f}, 0.9f + Humanize(), 1.0f);
        });
    }
    if (sec.chords) {
        std::vector<float> notes, pans;
        for (size_t n = 0; n < voicing.size(); ++n) {
            notes.push_back(static_cast<float>(voicing[n]));
            pans.push_back(voicing.size() > 1 ? -0.3f + 0.6f * n / (voicing.size() - 1) : 0.0f);
        }
        ForEachNote(song.chordRhythm, [&](int s, int len, char) {
            Play(buses.chords, 1, song.chords, barStep + s, len * stepSeconds * song.chordGate, notes, pans,
                 0.8f, brightness);
        });
    }
    if (sec.arp) {
        // Up and down over the chord and its octave.
        std::vector<int> tones = voicing;
        for (int n : voicing) tones.push_back(n + 12);
        for (int i = static_cast<int>(voicing.size()) * 2 - 2; i > 0; --i) tones.push_back(tones[i]);
        int k = 0;
        ForEachNote(song.arpRhythm, [&](int s, int len, char) {
            if (silenced(s)) return;
            const float pan = (k % 2 == 0) ? -0.35f : 0.35f;
            Play(buses.arp, 2, song.arp, barStep + s, len * stepSeconds * song.arpGate,
                 {static_cast<float>(tones[(bar * 5 + k) % tones.size()] + 12)}, {pan}, 0.75f + Humanize(),
                 brightness);
            ++k;
        });
    }
    if (sec.lead >= 0 && bar % 2 == 0 && bar + 1 < sec.bars) {
        const Theme& theme = themes[sec.lead % themes.size()];
        const int unit = (bar / 2) % 4;
        const std::vector<MelodyNote>& phrase =
            unit == 1 ? theme.answer : (unit == 3 ? theme.finalAnswer : theme.call);
        const int leadRoot = song.root + 12 * song.leadOctave;
        for (const MelodyNote& n : phrase) {
            const int noteBar = bar + n.step / STEPS_PER_BAR;
            const int degree = CompactDegree(ChordAt(song, sec, noteBar)) + n.offset;
            const int note = leadRoot + ScaleSemitone(song.scale, degree);
            const float velocity = (n.step % 8 == 0 ? 0.95f : 0.8f) + Humanize();
            Play(buses.lead, 3, song.lead, barStep + n.step, n.length * stepSeconds * 0.9f,
                 {static_cast<float>(note)}, {0.05f}, velocity, 1.0f);
        }
    }
}

// Dips bass, chords and arpeggio after each kick: the pumping that keeps them out of its way.
// Only the latest kick counts; its dip is always the deeper one once its 4 ms attack is over.
void Sidechain(const std::vector<int64_t>& kicks, float depth, float bpm,
               std::initializer_list<StereoBuffer*> buses) {
    const size_t frames = buses.size() ? (*buses.begin())->Frames() : 0;
    const size_t duration = static_cast<size_t>(std::min(0.25, 0.6 * 60.0 / bpm) * SAMPLE_RATE);
    const float attack = 0.004f * SAMPLE_RATE;
    size_t k = 0;
    for (size_t i = 0; i < frames; ++i) {
        while (k + 1 < kicks.size() && static_cast<size_t>(kicks[k + 1]) <= i) ++k;
        if (kicks.empty() || static_cast<size_t>(kicks[k]) > i) continue;
        const size_t n = i - static_cast<size_t>(kicks[k]);
        if (n >= duration) continue;
        const float x = static_cast<float>(n) / duration;
        const float gain = 1.0f - depth * std::min(1.0f, n / attack) * (1.0f - x) * (1.0f - x);
        for (StereoBuffer* b : buses) {
            b->left[i] *= gain;
            b->right[i] *= gain;
        }
    }
}

void SortUnique(std::vector<int64_t>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

int TotalBars(const SongDef& song) {
    int bars = 0;
    for (const Section& s : song.sections) bars += s.bars;
    return bars;
}

double SecondsPerBar(const SongDef& song) {
    return 4.0 * 60.0 / song.bpm;
}

RenderedSong RenderSong(const SongDef& song) {
    const size_t frames = static_cast<size_t>(
        std::llround((TotalBars(song) * SecondsPerBar(song) + TAIL_SECONDS) * SAMPLE_RATE));
    Renderer r(song, frames);

    long barStep = 0;
    for (size_t si = 0; si < song.sections.size(); ++si) {
        const Section& sec = song.sections[si];
        const Section* next = si + 1 < song.sections.size() ? &song.sections[si + 1] : nullptr;
        if (sec.build) {
            RenderRiser(r.buses.drums, r.StepFrame(barStep),
                        r.StepFrame(barStep + sec.bars * STEPS_PER_BAR - 4), 0.12f, r.rng);
        }
        for (int bar = 0; bar < sec.bars; ++bar) {
            r.DrumBar(sec, next, bar, barStep, bar == 0 && si > 0);
            r.TonalBar(sec, bar, barStep);
            barStep += STEPS_PER_BAR;
        }
    }

    Buses& b = r.buses;
    SortUnique(r.result.kick);
    SortUnique(r.result.snare);
    SortUnique(r.result.hat);

    Sidechain(r.result.kick, song.sidechain, song.bpm, {&b.bass, &b.chords, &b.arp});

    const float dottedEighth = static_cast<float>(0.75 * 60.0 / song.bpm);
    ApplyDelay(b.lead, dottedEighth, 0.35f, song.leadDelay, true);
    ApplyDelay(b.arp, dottedEighth, 0.3f, song.leadDelay * 0.8f, true);

    StereoBuffer& send = b.fx;  // the riser is already in the drums bus, so its buffer is free
    send.MixFrom(b.chords, 0.6f);
    send.MixFrom(b.arp, 0.5f);
    send.MixFrom(b.lead, 0.6f);
    send.MixFrom(b.snare, 0.4f);
    Reverb(send, 0.7f, 0.4f);

    // The drums bus becomes the master.
    StereoBuffer& master = b.drums;
    master.MixFrom(b.snare, 1.0f);
    master.MixFrom(b.bass, 1.0f);
    master.MixFrom(b.chords, 1.0f);
    master.MixFrom(b.arp, 1.0f);
    master.MixFrom(b.lead, 1.0f);
    master.MixFrom(send, song.reverb);

    // The tail fades to silence over its last second and a half.
    const size_t fade = static_cast<size_t>(1.5 * SAMPLE_RATE);
    for (size_t i = frames - fade; i < frames; ++i) {
        const float g = static_cast<float>(frames - i) / fade;
        master.left[i] *= g;
        master.right[i] *= g;
    }
    // Normalise with a little drive into the limiter, which then holds the ceiling.
    const float peak = master.Peak();
    if (peak > 0.0f) master.Scale(MASTER_CEILING * 1.25f / peak);
    Limit(master, MASTER_CEILING);
    r.result.audio = std::move(master);
    return std::move(r.result);
}

}  // namespace songsynth
