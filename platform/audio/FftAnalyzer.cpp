#include "platform/audio/FftAnalyzer.h"

#include <fftw3.h>

#include <cmath>
#include <vector>

namespace platform {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

struct FftAnalyzer::Impl {
    float* in = nullptr;
    fftwf_complex* spectrum = nullptr;
    fftwf_plan plan = nullptr;
    std::vector<float> window;
    float scale = 1;
};

float FftAnalyzer::WindowAt(FFTWindow window, int i, int size) {
    double x = kTwoPi * i / size;
    switch (window) {
        case FFTWindow::Rectangular:
            return 1.0f;
        case FFTWindow::Triangle:
            return static_cast<float>(1.0 - std::fabs(2.0 * i / size - 1.0));
        case FFTWindow::Hamming:
            return static_cast<float>(0.54 - 0.46 * std::cos(x));
        case FFTWindow::Hanning:
            return static_cast<float>(0.5 - 0.5 * std::cos(x));
        case FFTWindow::Blackman:
            return static_cast<float>(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x));
        case FFTWindow::BlackmanHarris:
            // 4-term, -92 dB side lobes, main lobe +-4 bins.
            return static_cast<float>(0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) -
                                      0.01168 * std::cos(3 * x));
    }
    return 1.0f;
}

FftAnalyzer::FftAnalyzer(int n, FFTWindow window)
    : impl_(std::make_unique<Impl>()), n_(n), window_(window) {
    int size = 2 * n;
    impl_->in = fftwf_alloc_real(static_cast<size_t>(size));
    impl_->spectrum = fftwf_alloc_complex(static_cast<size_t>(n + 1));
    // FFTW_ESTIMATE plans without touching the buffers and is as fast as measuring at this size.
    impl_->plan = fftwf_plan_dft_r2c_1d(size, impl_->in, impl_->spectrum, FFTW_ESTIMATE);
    impl_->window.resize(static_cast<size_t>(size));
    double sum = 0;
    for (int i = 0; i < size; ++i) {
        impl_->window[static_cast<size_t>(i)] = WindowAt(window, i, size);
        sum += impl_->window[static_cast<size_t>(i)];
    }
    impl_->scale = static_cast<float>(2.0 / sum);
    for (int i = 0; i < size; ++i) impl_->in[i] = 0;
}

FftAnalyzer::~FftAnalyzer() {
    fftwf_destroy_plan(impl_->plan);
    fftwf_free(impl_->in);
    fftwf_free(impl_->spectrum);
}

float* FftAnalyzer::input() {
    return impl_->in;
}

namespace {
// The loops below run in blocks of kBlock with a fixed inner count: at -O2 the compiler
// vectorises only loops it needs no scalar remainder for, and every size here (2n, n with n
// a power of two from 64) is a whole number of blocks. The results are the scalar loops'
// bit for bit: the same multiplies and correctly rounded square roots, lane by lane (this
// file is built without errno for sqrt, whose argument is never negative here).
constexpr int kBlock = 8;

void ApplyWindow(float* __restrict in, const float* __restrict window, int size) {
    for (int i = 0; i < size; i += kBlock)
        for (int j = 0; j < kBlock; ++j) in[i + j] *= window[i + j];
}

void Magnitudes(const float* __restrict spectrum, float* __restrict out, int n, float scale) {
    for (int k = 0; k < n; k += kBlock)
        for (int j = 0; j < kBlock; ++j) {
            float re = spectrum[2 * (k + j)], im = spectrum[2 * (k + j) + 1];
            out[k + j] = std::sqrt(re * re + im * im) * scale;
        }
}
}  // namespace

void FftAnalyzer::Compute(float* out) {
    ApplyWindow(impl_->in, impl_->window.data(), 2 * n_);
    fftwf_execute(impl_->plan);
    Magnitudes(&impl_->spectrum[0][0], out, n_, impl_->scale);
}

}  // namespace platform
