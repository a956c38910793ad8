#pragma once
// The building blocks of the generator: a seeded random source, a stereo buffer,
// band-limited oscillators, a state-variable filter, envelopes, the three drums,
// and the effects of the mix bus (delay, reverb, limiter).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace songsynth {

constexpr int SAMPLE_RATE = 48000;
constexpr float PI = 3.14159265358979f;

// xorshift64*: the same numbers on every platform and library, unlike <random>'s distributions.
class Rng {
  public:
    explicit Rng(uint64_t seed);
    uint32_t NextU32();
    float Unit();  // [0, 1)
    float Bipolar() { return Unit() * 2.0f - 1.0f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Int(int n);  // [0, n)
    bool Chance(float p) { return Unit() < p; }

  private:
    uint64_t state;
};

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoBuffer(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t Frames() const { return left.size(); }
    // Adds a mono sample with an equal-power pan (-1 left .. 1 right); ignores frames past the end.
    void AddPanned(size_t frame, float value, float pan);
    void Add(size_t frame, float l, float r) {
        if (frame < left.size()) {
            left[frame] += l;
            right[frame] += r;
        }
    }
    void MixFrom(const StereoBuffer& other, float gain);
    void Scale(float gain);
    float Peak() const;
};

float MidiToHz(float note);

// sin(2π x) for x in cycles, by a polynomial after folding into a quarter cycle (error below
// 4e-6): the FM voices call it twice per voice and frame, where std::sin dominated the render time.
inline float SineCycles(float x) {
    int whole = static_cast<int>(x);
    if (x < static_cast<float>(whole)) --whole;
    x -= static_cast<float>(whole);  // [0, 1)
    if (x > 0.5f) x -= 1.0f;         // [-0.5, 0.5]
    if (x > 0.25f) x = 0.5f - x;
    if (x < -0.25f) x = -0.5f - x;  // [-0.25, 0.25], same sine
    const float y = x * 6.28318530718f;
    const float y2 = y * y;
    return y * (1.0f + y2 * (-1.0f / 6 + y2 * (1.0f / 120 + y2 * (-1.0f / 5040 + y2 * (1.0f / 362880)))));
}

// Equal-power pan gains for pan in -1..1.
void PanGains(float pan, float& gainLeft, float& gainRight);

enum class Wave { Sine, Triangle, Saw, Square, Pulse25 };

// A phase-accumulating oscillator; saw and pulse waves are band-limited with polyBLEP so that
// no aliasing lands in the hat band above 6 kHz.
class Oscillator {
  public:
    explicit Oscillator(Wave w = Wave::Saw, float startPhase = 0.0f)
        : wave(w),
          phase(startPhase),
          triangle(startPhase < 0.5f ? 4.0f * startPhase - 1.0f : 3.0f - 4.0f * startPhase) {}
    float Next(float hz);

  private:
    Wave wave;
    float phase;
    float triangle;  // the triangle is a band-limited square, integrated
};

// Topology-preserving state-variable filter (Zavalishin): stable under fast cutoff changes.
class Svf {
  public:
    void SetCutoff(float hz, float q);
    float Low(float x) {
        Tick(x);
        return low;
    }
    float High(float x) {
        Tick(x);
        return high;
    }
    float Band(float x) {
        Tick(x);
        return band;
    }

  private:
    void Tick(float x);
    float k = 1.4f, a1 = 0, a2 = 0, a3 = 0;
    float ic1 = 0, ic2 = 0;
    float low = 0, band = 0, high = 0;
};

// Attack, decay to sustain, release after the gate closes. Times in seconds; decay and release
// are time constants of exponential curves.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.2f;
    float sustain = 0.7f;
    float release = 0.1f;
};

// Runs an Adsr frame by frame with multiplications only (the songs render millions of frames).
class Envelope {
  public:
    Envelope(const Adsr& adsr, float gateSeconds);
    float Next();
    // Released and 50 dB down: under a mix nothing audible remains.
    bool Done() const { return frame > gateFrames && level < 3e-3f; }

  private:
    size_t frame = 0;
    size_t attackFrames;
    size_t gateFrames;
    float sustain;
    float decayPart;  // level above sustain, falling during the decay
    float decayCoef;
    float releaseCoef;
    float level = 0.0f;
};

// Drums. Each starts exactly at `start` (its first non-zero sample is start or start+1), so the
// ground truth can name the sample of every hit. Bands: kick below 150 Hz, snare body near
// 200 Hz with noise up to a few kHz, hat noise above 6 kHz.
struct KickDef {
    float startHz = 150.0f;  // pitch at the hit, falling quickly to endHz
    float endHz = 48.0f;
    float pitchDecay = 0.03f;  // s, time constant of the pitch fall
    float ampDecay = 0.16f;    // s, time constant of the body
    float click = 0.05f;       // depth of the fast pitch blip that makes the attack click
    float gain = 0.9f;
};

struct SnareDef {
    float bodyHz = 200.0f;
    float bodyDecay = 0.06f;
    float noiseDecay = 0.11f;
    float noiseLowHz = 600.0f;  // band of the snare wires
    float noiseHighHz = 5000.0f;
    float bodyGain = 0.55f;
    float noiseGain = 0.6f;
    float gain = 0.8f;
};

struct HatDef {
    float cutoffHz = 7000.0f;
    float closedDecay = 0.018f;
    float openDecay = 0.14f;
    float gain = 0.28f;
};

void RenderKick(StereoBuffer& out, size_t start, const KickDef& def, float velocity);
void RenderSnare(StereoBuffer& out, size_t start, const SnareDef& def, float velocity, float pan, Rng& rng);
void RenderHat(StereoBuffer& out, size_t start, const HatDef& def, float velocity, bool open, float pan,
               Rng& rng);

// A rising band of filtered noise ending at `end`, for builds. No onset: it swells.
void RenderRiser(StereoBuffer& out, size_t start, size_t end, float gain, Rng& rng);

// Stereo feedback delay with a damped feedback path (ping-pong when pingPong is set).
void ApplyDelay(StereoBuffer& buffer, float seconds, float feedback, float wet, bool pingPong);

// A small Schroeder/Freeverb-style reverb, in place: the buffer's dry signal becomes the wet one.
void Reverb(StereoBuffer& buffer, float roomSize, float damping);

// Block-wise look-ahead peak limiter: the output never exceeds `ceiling`.
void Limit(StereoBuffer& buffer, float ceiling);

}  // namespace songsynth
