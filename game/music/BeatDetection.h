#pragma once
// Onset detection on the playing music. Every frame the detector reads the spectrum and the
// output samples of the music source on its own object, looks for onsets in the overall
// energy and in 27 bands (three to an octave at the usual output rates), turns band onsets
// into kick, snare and hat beats, and raises the class-wide flags for 0.05 s of game time.
// Other components only poll the flags.

#include <vector>

#include "game/music/AudioTap.h"
#include "platform/core/Component.h"

namespace game {

class BeatDetection : public platform::ComponentT<BeatDetection> {
  public:
    enum class beatmode { Energy = 0, Frequency = 1, Both = 2 };
    // Bits of the frame result of isBeat.
    enum beatType { None = 0, kick = 1, snare = 2, hithat = 4, energy = 8 };

    static constexpr int MAX_FRQSEC = 50;              // capacity of every per-band array
    static constexpr int LINEAR_OCTAVE_DIVISIONS = 3;  // equal-width sub-bands per octave
    static constexpr int HISTORY_LENGTH = 43;          // history slots in use (prime: see isBeatFrequency)
    static constexpr int MAX_HISTORY = 500;            // capacity of every history array
    static constexpr float MIN_BEAT_SEPARATION = 0.05f;
    // The player's audio offset in ms (preference): positive reads the music that much older,
    // so the pulses come later, for speakers that play late; negative brings them earlier.
    static constexpr const char* kAudioOffsetKey = "audio_offset_ms";
    static constexpr int kMaxAudioOffsetMs = 200;

    // The floors gate out near-silence; the relative factors (2, 3, 4 times the band's recent
    // mean, a variance-dependent factor for the energy) do the real detection.
    //
    // The band floors 0.003 and 0.001 come from the facility the detector was tuned on. We take
    // its spectrum to be amplitude-normalised like ours: our mixer reports 2|X| / sum(window),
    // so a full-scale sine on a bin centre reads 1.0 whatever the window, and the floors carry
    // over unchanged (SPECTRUM_SCALE 1). Measured on the song set, the floors then act as the
    // gates they are meant to be: any scale from 0.5 to 1.5 finds the same kick and snare hits
    // and a hat F-measure within 0.01. Had the facility not compensated the window's gain
    // (2|X|/N, a full-scale sine reading 0.359 through Blackman-Harris), the scale would be
    // 2.79; that lifts the 0.001 floor to 0.0028, about the 90th percentile of the top bands in
    // our songs, and halves hat recall (0.61 to 0.32): the floor, not the onset test, would
    // decide.
    //
    // The instant energy comes from the output samples, which are -1..1 on both facilities
    // (after the source's volume), so its floor stays 2.
    static constexpr float SPECTRUM_SCALE = 1.0f;
    static constexpr float BAND_FLOOR_LOW = 0.003f * SPECTRUM_SCALE;   // bands up to 6
    static constexpr float BAND_FLOOR_HIGH = 0.001f * SPECTRUM_SCALE;  // bands from 7
    static constexpr float ENERGY_FLOOR = 2.0f;

    // Class-wide beat flags: 2 for 0.05 s of game time after a detection of that kind, else 1.
    static inline int THEKICK = 1;
    static inline int THESNARE = 1;
    static inline int THEHIT = 1;
    static inline int THEENERGY = 1;

    // --- Settings ---
    beatmode beatMode = beatmode::Energy;

  private:
    int numSamples = 1024;  // length of every spectrum and sample read
    int minFrequency = 60;  // Hz: the lowest octave edge
    AudioSourceTap audio;   // the audio source on this object
    // ONE pair of history counters shared by the energy detector and every band: they advance
    // once per band evaluated, not once per frame.
    int numHistory = 0;                // valid slots, 0..historyLength
    int circularHistory = 0;           // next slot to write
    std::vector<float> energyHistory;  // past instant energies
    std::vector<float> mediasHistory;  // past energy excesses
    std::vector<float> freqHistory;    // MAX_FRQSEC rows of MAX_HISTORY slots: past band values
    std::vector<float> averages;       // this frame's band values
    std::vector<bool> detectados;      // this frame's per-band onsets
    float sampleRate = 0;
    int avgPerOctave = LINEAR_OCTAVE_DIVISIONS;
    int octaves = 0;
    int totalBfLen = 0;
    int historyLength = HISTORY_LENGTH;
    int sampleRange = 0;
    float tIni = 0;            // game time of the last energy beat
    std::vector<float> tIniF;  // game time of each band's last onset
    std::vector<float> spectrum0, spectrum1, frames0, frames1;

    AudioTap* tap_ = nullptr;  // replaces `audio` when set
    long long kickCount_ = 0, snareCount_ = 0, hatCount_ = 0, energyCount_ = 0;

  public:
    BeatDetection();

    // --- Hooks ---
    // Set-up: finds the audio source, sizes the read buffers, lays out the bands.
    void Start() override;
    // Detects and starts one flag sequence per kind detected.
    void Update() override;

    // --- Operations ---
    // Reads from `tap` instead of the audio source on this object (tests, benchmark, tools).
    // Call before set-up; the tap must outlive the component.
    void SetTap(AudioTap* tap) { tap_ = tap; }
    // One frame's analysis without starting sequences: the bit set of this frame's detections.
    int isBeat();

    // The flags as in a fresh process (tests, and each install of the game).
    static void ResetClassState() { THEKICK = THESNARE = THEHIT = THEENERGY = 1; }

    // Read-outs for the state dump and the tests.
    int totalBands() const { return totalBfLen; }
    int historyCount() const { return numHistory; }
    int historySlot() const { return circularHistory; }
    float bandHistory(int band, int slot) const { return freqHistory[Row(band) + slot]; }
    float energyHistoryAt(int slot) const { return energyHistory[static_cast<size_t>(slot)]; }
    float bandValue(int band) const { return averages[static_cast<size_t>(band)]; }
    bool bandDetected(int band) const { return detectados[static_cast<size_t>(band)]; }
    long long kicks() const { return kickCount_; }
    long long snares() const { return snareCount_; }
    long long hats() const { return hatCount_; }
    long long energies() const { return energyCount_; }

  private:
    static size_t Row(int band) { return static_cast<size_t>(band) * MAX_HISTORY; }

    bool isBeatEnergy();
    void isBeatFrequency();
    int isKick() const;
    int isSnare() const;
    int isHat() const;
    bool isRange(int low, int high, int threshold) const;
    int freqToIndex(float freq) const;
    // The louder channel's mean magnitude over the bins from lowFreq to hiFreq.
    float calcAvg(float lowFreq, float hiFreq) const;
    void setUpFrequency();
    void AdvanceHistory();
    AudioTap& Tap() { return tap_ ? *tap_ : audio; }

    void Kick();
    void Snare();
    void Hit();
    void Energy();
};

}  // namespace game
