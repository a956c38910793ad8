/*
 * Runs once per frame from raw audio to beat flags. isBeat pulls spectrum and samples of two
 * channels from the tap, runs the energy test, the band test or both, and returns a bit set;
 * Update then starts one flag sequence per bit. Both tests compare the present value with a ring
 * of past ones and store it only afterwards. They share one write slot and one fill count, so the
 * order and number of evaluations decide where each value lands. Start must run first, because it
 * sizes the buffers and lays out the bands.
 */
#include "game/music/BeatDetection.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace game {

namespace {
void TraceBeat(const char* kind) {
    platform::Trace& trace = platform::Trace::Current();
    if (trace.enabled()) trace.Emit("beat", {{"kind", kind}, {"time", platform::Time::time()}});
}
}  // namespace

// Band arrays get their full capacity here because the number of bands in use depends on the
// output rate, which is read in Start.
BeatDetection::BeatDetection()
    : energyHistory(MAX_HISTORY, 0.0f),
      mediasHistory(MAX_HISTORY, 0.0f),
      freqHistory(static_cast<size_t>(MAX_FRQSEC) * MAX_HISTORY, 0.0f),
      averages(MAX_FRQSEC, 0.0f),
      detectados(MAX_FRQSEC, false),
      tIniF(MAX_FRQSEC, 0.0f) {}

void BeatDetection::Start() {
    audio.ResetTo(gameObject());
    const auto n = static_cast<size_t>(numSamples);
    spectrum0.assign(n, 0.0f);
    spectrum1.assign(n, 0.0f);
    frames0.assign(n, 0.0f);
    frames1.assign(n, 0.0f);
    // Must be known before setUpFrequency, which derives the octave count from it.
    sampleRate = static_cast<float>(Tap().OutputSampleRate());
    historyLength = HISTORY_LENGTH;
    sampleRange = numSamples;
    numHistory = 0;
    circularHistory = 0;
    setUpFrequency();
    tIni = platform::Time::time();
    // Starting the clocks at the present time blocks detections for the first 0.05 s.
    std::fill(tIniF.begin(), tIniF.end(), tIni);
}

void BeatDetection::Update() {
    // Read every tick, so that a change made in the settings applies at once.
    if (auto* engine = platform::AudioEngine::Find()) {
        int ms = std::clamp(platform::Host::Current().prefs().GetInt(kAudioOffsetKey, 0), -kMaxAudioOffsetMs,
                            kMaxAudioOffsetMs);
        engine->SetVisualOffset(ms / 1000.0);
    }
    int flags = isBeat();
    if (flags & kick) Kick();
    if (flags & snare) Snare();
    if (flags & hithat) Hit();
    if (flags & energy) Energy();
}

void BeatDetection::setUpFrequency() {
    historyLength = HISTORY_LENGTH;
    sampleRange = numSamples;
    numHistory = 0;
    circularHistory = 0;
    octaves = 0;
    totalBfLen = 0;
    // Halves the top frequency until it is at or below minFrequency. At 48000 Hz, x runs 12000,
    // 6000, 3000 and so on down to 46.875, which takes 9 halvings and gives 27 bands. The capacity
    // check stops at 48 bands, since three more would exceed 50.
    float x = sampleRate * 0.5f;
    do {
        x *= 0.5f;
        ++octaves;
        totalBfLen += LINEAR_OCTAVE_DIVISIONS;
    } while (x > static_cast<float>(minFrequency) && totalBfLen + LINEAR_OCTAVE_DIVISIONS <= MAX_FRQSEC);
    avgPerOctave = LINEAR_OCTAVE_DIVISIONS;
    for (int i = 0; i < totalBfLen; ++i)
        std::fill_n(freqHistory.begin() + static_cast<std::ptrdiff_t>(Row(i)), historyLength, 0.0f);
}

int BeatDetection::isBeat() {
    AudioTap& tap = Tap();
    if (sampleRange == 0 || !tap.HasClip()) return 0;  // before set-up nothing is sized yet
    tap.GetSpectrumData(spectrum0.data(), numSamples, 0);
    tap.GetSpectrumData(spectrum1.data(), numSamples, 1);
    tap.GetOutputData(frames0.data(), numSamples, 0);
    tap.GetOutputData(frames1.data(), numSamples, 1);
    switch (beatMode) {
        case beatmode::Both: {
            // Energy goes first: it uses one history slot and moves the shared counters before the
            // bands read them. The kick, snare and hat tests read the onsets that isBeatFrequency
            // leaves behind, so they must follow it.
            bool e = isBeatEnergy();
            isBeatFrequency();
            int k = isKick();
            int s = isSnare();
            int h = isHat();
            return k | s | h | (e ? energy : 0);
        }
        case beatmode::Frequency:
            isBeatFrequency();
            return isKick() | isSnare() | isHat();
        case beatmode::Energy:
            return isBeatEnergy() ? energy : 0;
    }
    return 0;
}

void BeatDetection::AdvanceHistory() {
    // The fill count stops at historyLength while the slot wraps, so 42 is followed by 0 and the
    // oldest value is overwritten.
    if (numHistory < historyLength) ++numHistory;
    circularHistory = (circularHistory + 1) % historyLength;
}

bool BeatDetection::isBeatEnergy() {
    // Both channels' squares share one division by the sample count.
    float sum = 0;
    for (int k = 0; k < sampleRange; ++k) {
        const auto i = static_cast<size_t>(k);
        sum += frames0[i] * frames0[i] + frames1[i] * frames1[i];
    }
    // Root mean square of both channels together, times 100. A constant 0.1 in both gives
    // sqrt(0.02) * 100, about 14.1; ENERGY_FLOOR therefore equals a combined level of 0.02.
    float a = 100.0f * std::sqrt(sum / static_cast<float>(sampleRange));

    int n = numHistory;
    float b = 0;
    float m = 0;
    if (n <= 0) {
        // With no past to compare against, the whole energy counts as excess.
        b = std::max(a, 0.0f);
    } else {
        float e = 0;
        for (int j = 0; j < n; ++j) e += energyHistory[static_cast<size_t>(j)];
        e /= static_cast<float>(n);
        float v = 0;
        for (int j = 0; j < n; ++j) {
            float d = energyHistory[static_cast<size_t>(j)] - e;
            v += d * d;
        }
        v /= static_cast<float>(n);
        // Louder, steadier passages need a smaller excess over the mean to count.
        float c = -0.0025714f * v + 1.5142857f;
        // The factor c falls as the variance grows: about 1.514 at v = 0 and 1.0 at v = 200. With
        // a = 20, e = 10 and v = 0 the excess is 20 - 15.14 = 4.86. Anything below the scaled mean
        // is stored as 0.
        b = std::max(a - c * e, 0.0f);
        int positive = 0;
        for (int j = 0; j < n; ++j) {
            float x = mediasHistory[static_cast<size_t>(j)];
            // Zeros mark frames without an excess, or slots not yet written; counting them would
            // pull the mean down and let weaker peaks pass.
            if (x > 0) {
                m += x;
                ++positive;
            }
        }
        m = positive > 0 ? m / static_cast<float>(positive) : 0.0f;
    }

    float now = platform::Time::time();
    bool beat = (b - m > 0) && (now - tIni >= MIN_BEAT_SEPARATION) && (a > ENERGY_FLOOR);
    if (beat) tIni = now;

    // Stored after the test, so a frame is never part of the mean it is measured against. Both
    // values must go in before the slot advances.
    energyHistory[static_cast<size_t>(circularHistory)] = a;
    mediasHistory[static_cast<size_t>(circularHistory)] = b;
    AdvanceHistory();
    return beat;
}

int BeatDetection::freqToIndex(float freq) const {
    // Scaled by the full rate, not half of it: the bands read bins 0..511 of the 1024, and the
    // thresholds are tuned to that.
    float w = (sampleRate / static_cast<float>(sampleRange)) * 0.5f;
    // w is half a step of the index scale, 23.4 Hz at 48000 Hz. Frequencies within w of either end
    // are pinned to index 0 or 511; in between, 1000 Hz gives 21.33 and so index 21.
    if (freq < w) return 0;
    if (freq > sampleRate * 0.5f - w) return sampleRange / 2 - 1;
    return static_cast<int>(freq / sampleRate * static_cast<float>(sampleRange));
}

float BeatDetection::calcAvg(float lowFreq, float hiFreq) const {
    int lo = freqToIndex(lowFreq);
    int hi = freqToIndex(hiFreq);
    // Both channels in one pass: two independent sums, each in bin order as before.
    float sum0 = 0, sum1 = 0;
    // Both ends are included, so neighbouring bands share the bin at their common edge and the
    // count below is at least 1.
    for (int i = lo; i <= hi; ++i) {
        sum0 += spectrum0[static_cast<size_t>(i)];
        sum1 += spectrum1[static_cast<size_t>(i)];
    }
    const auto count = static_cast<float>(hi - lo + 1);
    // Taking the louder channel keeps a sound panned to one side from being halved by the quiet
    // one.
    return std::max(sum0 / count, sum1 / count);
}

void BeatDetection::isBeatFrequency() {
    const float nyquist = sampleRate * 0.5f;
    for (int i = 0; i < octaves; ++i) {
        // The lowest octave is stretched down to 0 Hz. With 9 octaves at 48000 Hz, octave 0 covers
        // 0 to 93.75 Hz in steps of 31.25, and octave 8 covers 12000 to 24000 Hz in steps of 4000.
        float lowFreq = i == 0 ? 0.0f : nyquist / std::ldexp(1.0f, octaves - i);
        float hiFreq = nyquist / std::ldexp(1.0f, octaves - 1 - i);
        float step = (hiFreq - lowFreq) / static_cast<float>(avgPerOctave);
        float f = lowFreq;
        for (int j = 0; j < avgPerOctave; ++j) {
            const auto band = static_cast<size_t>(i * avgPerOctave + j);
            averages[band] = calcAvg(f, f + step);
            f += step;
        }
    }

    const float now = platform::Time::time();
    // Once the history is full every band averages the same slots: the bands' sums then run
    // side by side, slot by slot (each band's sum still adds its slots in order, so the means
    // are the ones the band-by-band loop below gives).
    float means[MAX_FRQSEC];
    const bool full = numHistory == historyLength;
    if (full) {
        // Computing all means ahead of the loop is valid because each band writes only to its own
        // row, and only after its mean has been used.
        std::fill_n(means, totalBfLen, 0.0f);
        for (int j = 0; j < historyLength; ++j)
            for (int i = 1; i < totalBfLen; ++i) means[i] += freqHistory[Row(i) + static_cast<size_t>(j)];
        for (int i = 1; i < totalBfLen; ++i) means[i] /= static_cast<float>(historyLength);
    }
    // Band 0 is never tested. Each band reads the counters as the bands below it left them.
    for (int i = 1; i < totalBfLen; ++i) {
        const auto bi = static_cast<size_t>(i);
        float v = averages[bi];
        int n = numHistory;
        float mean = 0;
        if (full) {
            mean = means[i];
        } else if (n > 0) {
            const float* row = &freqHistory[Row(i)];
            for (int j = 0; j < n; ++j) mean += row[j];
            mean /= static_cast<float>(n);
        }
        // Higher bands must stand out more: with a recent mean of 0.01, band 3 needs more than
        // 0.02 and band 26 more than 0.04.
        float factor = i <= 6 ? 2.0f : (i <= 19 ? 3.0f : 4.0f);
        float floor = i <= 6 ? BAND_FLOOR_LOW : BAND_FLOOR_HIGH;
        // A band that has just fired stays silent for 0.05 s, yet its value still enters the
        // history below.
        if (now - tIniF[bi] < MIN_BEAT_SEPARATION) {
            detectados[bi] = false;
        } else if (v > floor && v > factor * mean) {
            detectados[bi] = true;
            tIniF[bi] = now;
        } else {
            detectados[bi] = false;
        }
        // Each band writes one slot further than the band below it. With 27 bands the slot moves
        // 26 per frame, or 27 when the energy test runs too; as 43 is prime, a row still gets all
        // its slots written over 43 frames. A length of 39 with a step of 26 would reach only 3
        // slots per row.
        freqHistory[Row(i) + static_cast<size_t>(circularHistory)] = v;
        AdvanceHistory();
    }
}

bool BeatDetection::isRange(int low, int high, int threshold) const {
    int count = 0;
    for (int i = low; i <= high; ++i)
        if (detectados[static_cast<size_t>(i)]) ++count;
    return count >= threshold;
}

int BeatDetection::isKick() const {
    // At least two of bands 1 to 6, the same bands that use the low floor and the factor 2.
    return isRange(1, std::min(totalBfLen, 6), 2) ? kick : 0;
}

int BeatDetection::isSnare() const {
    int low = std::min(totalBfLen, 8);
    int high = totalBfLen - 5;
    // With 27 bands this asks for (27 - 8 - 5) / 3 = 4 onsets among bands 8 to 22.
    int threshold = (totalBfLen - low - 5) / 3;
    return isRange(low, high, threshold) ? snare : 0;
}

int BeatDetection::isHat() const {
    // One onset in the top six bands is enough. With 27 bands these are 21 to 26, so bands 21 and
    // 22 count for the snare as well.
    return isRange(std::max(totalBfLen - 6, 0), totalBfLen - 1, 1) ? hithat : 0;
}

// Each flag sequence raises its flag at once and lowers it 0.05 s later, even if a later
// sequence of the same kind is still waiting.
void BeatDetection::Kick() {
    ++kickCount_;
    TraceBeat("kick");
    // The flags are static, so the steps capture nothing and touch no member of this component.
    StartSequence(
        platform::Sequence().Do([] { THEKICK = 2; }).Wait(MIN_BEAT_SEPARATION).Do([] { THEKICK = 1; }));
}

void BeatDetection::Snare() {
    ++snareCount_;
    TraceBeat("snare");
    StartSequence(
        platform::Sequence().Do([] { THESNARE = 2; }).Wait(MIN_BEAT_SEPARATION).Do([] { THESNARE = 1; }));
}

void BeatDetection::Hit() {
    ++hatCount_;
    TraceBeat("hat");
    StartSequence(
        platform::Sequence().Do([] { THEHIT = 2; }).Wait(MIN_BEAT_SEPARATION).Do([] { THEHIT = 1; }));
}

void BeatDetection::Energy() {
    ++energyCount_;
    TraceBeat("energy");
    StartSequence(
        platform::Sequence().Do([] { THEENERGY = 2; }).Wait(MIN_BEAT_SEPARATION).Do([] { THEENERGY = 1; }));
}

}  // namespace game
