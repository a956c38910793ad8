#pragma once
// Magnitude spectra of a source's output, through FFTW.
//
// Scale: out[k] = 2 |X[k]| / sum(window) for k = 0 .. n-1, where X is the DFT of the last 2n
// windowed samples. A sine of amplitude A whose frequency sits on a bin centre reads A in
// that bin, whatever the window (a full-scale sine reads 1.0); a constant offset c reads 2c
// in bin 0. Bin k is centred on k * rate / (2n) Hz, so the n bins run from 0 Hz up to (not
// including) half the output rate.

#include <memory>

namespace platform {

enum class FFTWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

// One FFT size and window: plan, window table and buffers are made once, so Compute allocates
// nothing. Not thread-safe (FFTW planning is not); used on the frame loop only.
class FftAnalyzer {
  public:
    // n: bins out, a power of two from 64 to 8192; the FFT is 2n points.
    FftAnalyzer(int n, FFTWindow window);
    ~FftAnalyzer();
    FftAnalyzer(const FftAnalyzer&) = delete;
    FftAnalyzer& operator=(const FftAnalyzer&) = delete;

    int bins() const { return n_; }
    FFTWindow window() const { return window_; }
    // Where the caller writes the 2n samples to analyse, oldest first.
    float* input();
    // Windows input(), transforms it and writes n magnitudes to `out`.
    void Compute(float* out);

    static bool ValidSize(int n) { return n >= 64 && n <= 8192 && (n & (n - 1)) == 0; }
    // The window's value at i of `size` points (periodic form, as used for spectra).
    static float WindowAt(FFTWindow window, int i, int size);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int n_;
    FFTWindow window_;
};

}  // namespace platform
