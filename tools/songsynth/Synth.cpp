/*
 * Turns oscillators, noise, filters and envelopes into samples, one frame at a time, and adds the
 * resulting drum hits and risers into a StereoBuffer. Oscillator, Svf, Envelope and Rng carry
 * state from one sample to the next, so each voice needs its own filters and phases, while an Rng
 * passed by reference continues its sequence from one sound to the next. The drum and riser
 * renderers mix on top of what the buffer already holds. The delay, reverb and limiter then work
 * in place on a whole buffer, and later gain or mixing can undo the ceiling Limit has set.
 */
#include "tools/songsynth/Synth.h"

#include <algorithm>
#include <cmath>

namespace songsynth {

namespace {

// polyBLEP residual for a discontinuity at phase 0; t is the phase in [0, 1), dt the step.
float PolyBlep(float t, float dt) {
    // Just after the wrap the result climbs from -1 to 0, and just before it from 0 to +1. Callers
    // add it at an upward jump and subtract it at a downward one, which puts the sample on the
    // jump halfway between the two levels.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Raised-sine fade-in over `attack` samples: no click at the start, and the hit starts on its sample.
float AttackRamp(size_t i, size_t attack) {
    // Also covers an attack of 0, which would otherwise divide by zero. The cubic is flat at both
    // ends, so the ramp joins full level without a corner; halfway it gives 0.25 * 2 = 0.5.
    if (i >= attack) return 1.0f;
    const float x = static_cast<float>(i) / static_cast<float>(attack);
    return x * x * (3.0f - 2.0f * x);
}

// Fades the last 10 % of a finite render so that cutting it off never clicks.
float TailFade(size_t i, size_t length) {
    // For 1000 samples the fade starts at 900 with gain 1 and ends at 999 with 0.01. Below 10
    // samples length / 10 is 0, so the early return is taken for each valid index and the division
    // by zero is never reached.
    const size_t fadeStart = length - length / 10;
    if (i < fadeStart) return 1.0f;
    return static_cast<float>(length - i) / static_cast<float>(length - fadeStart);
}

}  // namespace

Rng::Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
    // Zero is a fixed point of the xorshift steps: from there the generator would return 0 for
    // ever.
    if (state == 0) state = 1;
}

// An xorshift64* step. The multiplication scrambles the result but is not stored back, and the
// upper 32 bits are taken because the low bits of the product are the weaker ones.
uint32_t Rng::NextU32() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
}

float Rng::Unit() {
    // Keeps 24 bits, which a float holds exactly. The largest result is 16777215 / 16777216, so
    // rounding can't produce 1.0.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

int Rng::Int(int n) {
    // With n at or below 0 the generator does not advance, so such a call leaves the later
    // sequence unchanged.
    return n <= 0 ? 0 : static_cast<int>(NextU32() % static_cast<uint32_t>(n));
}

void PanGains(float pan, float& gainLeft, float& gainRight) {
    // Constant-power law scaled so that the centre is unity: pan 0 gives an angle of PI / 4 and
    // both gains 1, while pan -1 gives 1.414 left and 0 right. The squares of the gains add up to
    // 2 throughout.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * PI;
    gainLeft = std::cos(angle) * 1.41421356f;
    gainRight = std::sin(angle) * 1.41421356f;
}

void StereoBuffer::AddPanned(size_t frame, float value, float pan) {
    float gl, gr;
    PanGains(pan, gl, gr);
    Add(frame, value * gl, value * gr);
}

void StereoBuffer::MixFrom(const StereoBuffer& other, float gain) {
    // The destination never grows; whatever the longer buffer has beyond the shorter one is not
    // mixed.
    const size_t n = std::min(Frames(), other.Frames());
    for (size_t i = 0; i < n; ++i) {
        left[i] += other.left[i] * gain;
        right[i] += other.right[i] * gain;
    }
}

void StereoBuffer::Scale(float gain) {
    for (float& v : left) v *= gain;
    for (float& v : right) v *= gain;
}

float StereoBuffer::Peak() const {
    // An empty or silent buffer gives 0, so a caller that divides by the peak must check for it
    // first.
    float peak = 0.0f;
    for (float v : left) peak = std::max(peak, std::fabs(v));
    for (float v : right) peak = std::max(peak, std::fabs(v));
    return peak;
}

float MidiToHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// Returns the sample for the current phase, then advances, so a change of hz bends the pitch
// without a jump in phase. The phase wraps by a single subtraction, which requires hz to be at
// least 0 and below the sample rate.
float Oscillator::Next(float hz) {
    const float dt = hz / static_cast<float>(SAMPLE_RATE);
    float v = 0.0f;
    switch (wave) {
        case Wave::Sine:
            v = SineCycles(phase);
            break;
        case Wave::Triangle: {
            // The triangle is the running sum of a band-limited square. Half a cycle lasts 0.5 /
            // dt samples and each adds 4 * dt, a swing of 2 whatever the pitch, so the level does
            // not depend on hz.
            float square = (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, dt);
            float shifted = phase + 0.5f;
            if (shifted >= 1.0f) shifted -= 1.0f;
            square -= PolyBlep(shifted, dt);
            // A slight leak keeps rounding from drifting the integral away from zero.
            triangle = 0.9995f * triangle + 4.0f * dt * square;
            v = triangle;
            break;
        }
        case Wave::Saw:
            // The saw drops from +1 to -1 at the wrap, hence the subtraction: at phase 0 it yields
            // -1 + 1 = 0, the middle of the jump.
            v = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
            break;
        case Wave::Square:
        case Wave::Pulse25: {
            const float width = wave == Wave::Square ? 0.5f : 0.25f;
            v = phase < width ? 1.0f : -1.0f;
            v += PolyBlep(phase, dt);
            // Moves the falling edge to phase 0, where PolyBlep expects it. For a width of 0.25,
            // phase 0.25 becomes 1.0 and wraps to 0.
            float shifted = phase + (1.0f - width);
            if (shifted >= 1.0f) shifted -= 1.0f;
            v -= PolyBlep(shifted, dt);
            break;
        }
    }
    phase += dt;
    if (phase >= 1.0f) phase -= 1.0f;
    return v;
}

void Svf::SetCutoff(float hz, float q) {
    // The upper limit keeps the argument of tan at 0.45 * PI, short of the pole at PI / 2. The
    // filter memory is left alone, so the cutoff can be swept while sound is running; q must not
    // be 0.
    const float fc = std::clamp(hz, 10.0f, 0.45f * SAMPLE_RATE);
    const float g = std::tan(PI * fc / static_cast<float>(SAMPLE_RATE));
    k = 1.0f / q;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

// One step yields low, band and high together from the same input, so it must run once per sample.
// The two integrator memories are updated only after v1 and v2 have been computed from their old
// values.
void Svf::Tick(float x) {
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = v1;
    high = x - k * v1 - v2;
}

namespace {
float Coefficient(float seconds) {
    // Per-sample factor that brings a level down to 1/e, about 37 %, after the given time. The
    // floor of 0.1 ms avoids dividing by zero for a time of 0.
    return std::exp(-1.0f / (std::max(seconds, 1e-4f) * SAMPLE_RATE));
}
}  // namespace

// The attack lasts at least one frame because Next divides by it, and a negative gate counts as 0.
// decayPart starts as the distance from full level to sustain, so the decay sets out from 1.
Envelope::Envelope(const Adsr& adsr, float gateSeconds)
    : attackFrames(std::max<size_t>(1, static_cast<size_t>(adsr.attack * SAMPLE_RATE))),
      gateFrames(static_cast<size_t>(std::max(0.0f, gateSeconds) * SAMPLE_RATE)),
      sustain(adsr.sustain),
      decayPart(1.0f - adsr.sustain),
      decayCoef(Coefficient(adsr.decay)),
      releaseCoef(Coefficient(adsr.release)) {}

float Envelope::Next() {
    const size_t n = frame++;
    // The gate is tested first so that release wins over attack and decay. Release multiplies the
    // current level and has no end of its own; the caller decides when to stop.
    if (n >= gateFrames) {
        // A gate shorter than the attack releases from wherever the attack had got to.
        level *= releaseCoef;
    } else if (n < attackFrames) {
        level = static_cast<float>(n) / static_cast<float>(attackFrames);
    } else {
        // With a sustain of 0.4, decayPart shrinks from 0.6 towards 0 and the level falls from 1
        // to 0.4.
        decayPart *= decayCoef;
        level = sustain + decayPart;
    }
    return level;
}

// Bounded soft saturation (a Padé form of tanh), far cheaper than std::tanh per sample.
float SoftClip(float x) {
    // At 3 the ratio is 3 * 36 / 108 = 1 with zero slope, so the clamp joins smoothly. Without it
    // the curve would rise past 1 again.
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

void RenderKick(StereoBuffer& out, size_t start, const KickDef& def, float velocity) {
    // After six decay times the envelope is down to e^-6, about 0.25 %, and TailFade takes away
    // the rest. The other drums choose their length the same way.
    const size_t length = static_cast<size_t>(def.ampDecay * 6.0f * SAMPLE_RATE);
    const size_t attack = SAMPLE_RATE / 1000;  // 1 ms
    const float clickHz = def.click * 5000.0f;
    float phase = 0.0f;
    const float gain = def.gain * velocity;
    float pitchEnv = 1.0f, clickEnv = 1.0f, ampEnv = 1.0f;
    const float pitchCoef = Coefficient(def.pitchDecay), clickCoef = Coefficient(0.002f),
                ampCoef = Coefficient(def.ampDecay);
    for (size_t i = 0; i < length; ++i) {
        // The click is a brief extra pitch drop, not a separate sound: a click of 0.1 adds 500 Hz
        // at the start, which dies away with a 2 ms time constant.
        const float hz = def.endHz + (def.startHz - def.endHz) * pitchEnv + clickHz * clickEnv;
        phase += hz / SAMPLE_RATE;
        if (phase >= 1.0f) phase -= 1.0f;
        // Applied after SoftClip, so the drive into the saturation, and with it the tone, stays
        // the same while the hit fades.
        const float amp = ampEnv * AttackRamp(i, attack) * TailFade(i, length);
        // A touch of saturation gives the body some harmonics without leaving the low band.
        const float v = SoftClip(1.15f * std::sin(2.0f * PI * phase)) * amp * gain;
        out.Add(start + i, v, v);
        pitchEnv *= pitchCoef;
        clickEnv *= clickCoef;
        ampEnv *= ampCoef;
    }
}

void RenderSnare(StereoBuffer& out, size_t start, const SnareDef& def, float velocity, float pan, Rng& rng) {
    // The slower of body and noise sets the length, so neither is cut short.
    const float longest = std::max(def.bodyDecay, def.noiseDecay);
    const size_t length = static_cast<size_t>(longest * 6.0f * SAMPLE_RATE);
    const size_t attack = SAMPLE_RATE / 2000;  // 0.5 ms
    Svf hp, lp1, lp2;
    // Noise passes one high-pass and two low-passes in series; the second low-pass, set 1.2 times
    // higher, steepens the upper slope.
    hp.SetCutoff(def.noiseLowHz, 0.7f);
    lp1.SetCutoff(def.noiseHighHz, 0.7f);
    lp2.SetCutoff(def.noiseHighHz * 1.2f, 0.7f);
    float gl, gr;
    PanGains(pan, gl, gr);
    float phase1 = 0.0f, phase2 = 0.0f;
    const float gain = def.gain * velocity;
    float bendEnv = 1.0f, bodyEnv = 1.0f, noiseEnv = 1.0f;
    const float bendCoef = Coefficient(0.008f), bodyCoef = Coefficient(def.bodyDecay),
                noiseCoef = Coefficient(def.noiseDecay);
    for (size_t i = 0; i < length; ++i) {
        // The body starts 25 % sharp and settles quickly: 200 Hz begins at 250 Hz.
        const float hz = def.bodyHz * (1.0f + 0.25f * bendEnv);
        phase1 += hz / SAMPLE_RATE;
        phase2 += hz * 1.62f / SAMPLE_RATE;
        if (phase1 >= 1.0f) phase1 -= 1.0f;
        if (phase2 >= 1.0f) phase2 -= 1.0f;
        const float body =
            (std::sin(2.0f * PI * phase1) + 0.35f * std::sin(2.0f * PI * phase2)) * bodyEnv * def.bodyGain;
        // Draws noise for every sample, so a different decay time also changes what later sounds
        // get from the same rng.
        const float wires = lp2.Low(lp1.Low(hp.High(rng.Bipolar()))) * noiseEnv * def.noiseGain * 2.0f;
        const float v = (body + wires) * AttackRamp(i, attack) * TailFade(i, length) * gain;
        out.Add(start + i, v * gl, v * gr);
        bendEnv *= bendCoef;
        bodyEnv *= bodyCoef;
        noiseEnv *= noiseCoef;
    }
}

void RenderHat(StereoBuffer& out, size_t start, const HatDef& def, float velocity, bool open, float pan,
               Rng& rng) {
    // An open hat rings for its full length; a later closed hat is mixed over it and does not cut
    // it off.
    const float decay = open ? def.openDecay : def.closedDecay;
    const size_t length = static_cast<size_t>(decay * 6.0f * SAMPLE_RATE);
    const size_t attack = SAMPLE_RATE / 4000;
    Svf hp1, hp2;
    hp1.SetCutoff(def.cutoffHz, 0.7f);
    hp2.SetCutoff(def.cutoffHz, 0.9f);
    float gl, gr;
    PanGains(pan, gl, gr);
    const float gain = def.gain * velocity;
    float env = 1.0f;
    const float coef = Coefficient(decay);
    for (size_t i = 0; i < length; ++i) {
        const float v =
            hp2.High(hp1.High(rng.Bipolar())) * env * AttackRamp(i, attack) * TailFade(i, length) * gain;
        out.Add(start + i, v * gl, v * gr);
        env *= coef;
    }
}

void RenderRiser(StereoBuffer& out, size_t start, size_t end, float gain, Rng& rng) {
    // Needed before the subtraction, which would wrap to a huge unsigned length.
    if (end <= start) return;
    const size_t length = end - start;
    Svf bp;
    for (size_t i = 0; i < length; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(length);
        // Rises by equal ratios from 400 Hz towards 8000 Hz, passing about 1789 Hz halfway.
        // Updating every 32 samples saves most of the pow and tan calls.
        if (i % 32 == 0) bp.SetCutoff(400.0f * std::pow(20.0f, x), 1.2f);
        // The squared ramp gives a quarter of the gain at the halfway point. No fade follows, so
        // the riser stops at its loudest, right at `end`.
        const float v = bp.Band(rng.Bipolar()) * x * x * gain;
        out.Add(start + i, v * (0.8f + 0.2f * x), v * (1.0f - 0.2f * x));
    }
}

// Adds echoes to the dry signal in place. The buffer keeps its length, so repeats that fall beyond
// its end are lost, and feedback must stay below 1 for the repeats to die away.
void ApplyDelay(StereoBuffer& buffer, float seconds, float feedback, float wet, bool pingPong) {
    const size_t d = std::max<size_t>(1, static_cast<size_t>(seconds * SAMPLE_RATE));
    std::vector<float> lineL(d, 0.0f), lineR(d, 0.0f);
    float dampL = 0.0f, dampR = 0.0f;
    size_t pos = 0;
    for (size_t i = 0; i < buffer.Frames(); ++i) {
        // Reading the slot before it is overwritten below gives a delay of exactly d samples.
        const float outL = lineL[pos];
        const float outR = lineR[pos];
        // A one-pole low-pass in the loop: each repeat is darker than the last.
        dampL += 0.35f * (outL - dampL);
        dampR += 0.35f * (outR - dampR);
        const float inL = buffer.left[i];
        const float inR = buffer.right[i];
        if (pingPong) {
            // The input enters the left line as mono and each line feeds the other, so a sound is
            // heard left after d samples, right after 2d and left again after 3d.
            lineL[pos] = 0.5f * (inL + inR) + dampR * feedback;
            lineR[pos] = dampL * feedback;
        } else {
            lineL[pos] = inL + dampL * feedback;
            lineR[pos] = inR + dampR * feedback;
        }
        buffer.left[i] += outL * wet;
        buffer.right[i] += outR * wet;
        pos = pos + 1 == d ? 0 : pos + 1;
    }
}

namespace {

// Feedback delay whose loop passes through a one-pole low-pass: a damp of 0 repeats the signal
// unchanged in tone, and higher values darken each pass. The length must be at least 1, since
// Process reads the line at once.
class Comb {
  public:
    explicit Comb(size_t length) : line(length, 0.0f) {}
    float Process(float x, float feedback, float damp) {
        const float y = line[pos];
        store = y * (1.0f - damp) + store * damp;
        line[pos] = x + store * feedback;
        pos = pos + 1 == line.size() ? 0 : pos + 1;
        return y;
    }

  private:
    std::vector<float> line;
    size_t pos = 0;
    float store = 0.0f;
};

class Allpass {
  public:
    explicit Allpass(size_t length) : line(length, 0.0f) {}
    float Process(float x) {
        const float y = line[pos];
        line[pos] = x + y * 0.5f;
        pos = pos + 1 == line.size() ? 0 : pos + 1;
        return y - x;
    }

  private:
    std::vector<float> line;
    size_t pos = 0;
};

}  // namespace

// Replaces the buffer with the reverberated signal alone. To keep the dry sound, work on a copy
// and mix it back, for example with MixFrom.
void Reverb(StereoBuffer& buffer, float roomSize, float damping) {
    // Freeverb's tunings at 44.1 kHz, scaled to our rate; the right channel is spread by 23 samples.
    static const int COMBS[] = {1116, 1188, 1277, 1356, 1422, 1557};
    static const int ALLPASSES[] = {556, 441, 341};
    const float scale = SAMPLE_RATE / 44100.0f;
    auto len = [scale](int n, int spread) { return static_cast<size_t>((n + spread) * scale); };
    std::vector<Comb> combsL, combsR;
    std::vector<Allpass> allL, allR;
    for (int n : COMBS) {
        combsL.emplace_back(len(n, 0));
        combsR.emplace_back(len(n, 23));
    }
    for (int n : ALLPASSES) {
        allL.emplace_back(len(n, 0));
        allR.emplace_back(len(n, 23));
    }
    // A roomSize from 0 to 1 gives a feedback of 0.7 to 0.98. It must stay below 1, or the combs
    // would never decay.
    const float feedback = 0.7f + 0.28f * roomSize;
    for (size_t i = 0; i < buffer.Frames(); ++i) {
        // Both sides get the same mono input, so the stereo width comes purely from the different
        // delay lengths. The small factor leaves room for the six combs that are summed and build
        // up through feedback.
        const float x = (buffer.left[i] + buffer.right[i]) * 0.05f;
        float l = 0.0f, r = 0.0f;
        for (size_t c = 0; c < combsL.size(); ++c) {
            l += combsL[c].Process(x, feedback, damping);
            r += combsR[c].Process(x, feedback, damping);
        }
        // The combs ran in parallel and were summed; the allpasses run in series, each fed by the
        // one before.
        for (size_t a = 0; a < allL.size(); ++a) {
            l = allL[a].Process(l);
            r = allR[a].Process(r);
        }
        buffer.left[i] = l;
        buffer.right[i] = r;
    }
}

void Limit(StereoBuffer& buffer, float ceiling) {
    constexpr size_t BLOCK = 64;
    const size_t frames = buffer.Frames();
    const size_t blocks = (frames + BLOCK - 1) / BLOCK;
    // The extra entry of 1 lets the last block look one ahead and gives an empty buffer a valid
    // need[0].
    std::vector<float> need(blocks + 1, 1.0f);
    for (size_t b = 0; b < blocks; ++b) {
        float peak = 0.0f;
        for (size_t i = b * BLOCK; i < std::min(frames, (b + 1) * BLOCK); ++i) {
            peak = std::max({peak, std::fabs(buffer.left[i]), std::fabs(buffer.right[i])});
        }
        // Largest gain the block tolerates: a peak of 2 under a ceiling of 0.9 gives 0.45.
        need[b] = peak > ceiling ? ceiling / peak : 1.0f;
    }
    // Gain at the end of block b: at most what blocks b and b+1 allow, recovering slowly. Within a
    // block the gain moves linearly between two values that both satisfy that block, so it never
    // lets a sample through above the ceiling.
    const float release = 1.0f / (0.15f * SAMPLE_RATE / BLOCK);
    // Starting at the first block's own limit protects a loud opening from its first sample, as
    // there is no earlier block in which to ramp down.
    float previous = std::min(need[0], 1.0f);
    for (size_t b = 0; b < blocks; ++b) {
        // Looking one block ahead brings the gain down before the peak arrives. Recovery is capped
        // at a rate of 1 per 0.15 s, so going from 0.5 back to 1 takes about 75 ms.
        const float target = std::min({need[b], need[b + 1], previous + release});
        for (size_t i = b * BLOCK; i < std::min(frames, (b + 1) * BLOCK); ++i) {
            // Runs from 1/64 to 1, so a full block reaches the target on its last sample and the
            // next one continues without a step.
            const float x = static_cast<float>(i - b * BLOCK + 1) / BLOCK;
            const float g = previous + (target - previous) * x;
            buffer.left[i] = std::clamp(buffer.left[i] * g, -ceiling, ceiling);
            buffer.right[i] = std::clamp(buffer.right[i] * g, -ceiling, ceiling);
        }
        previous = target;
    }
}

}  // namespace songsynth
