// Spectra: the documented scale, the bins a sine lands in, and the Blackman-Harris shape.

#include "platform/audio/FftAnalyzer.h"
#include "tests/platform/audio/AudioTestUtil.h"

namespace {

using namespace audiotest;
using platform::FFTWindow;
using platform::FftAnalyzer;

constexpr int kBins = 1024;
constexpr double kBinHz = 48000.0 / 2048;  // 23.4375

std::vector<float> Analyse(double freq, double amp, FFTWindow window = FFTWindow::BlackmanHarris) {
    FftAnalyzer a(kBins, window);
    std::vector<float> s = Sine(freq, amp, 48000, 2 * kBins);
    std::copy(s.begin(), s.end(), a.input());
    std::vector<float> out(kBins);
    a.Compute(out.data());
    return out;
}

TEST(AudioSpectrum, ASineOnABinCentreReadsItsAmplitudeThere) {
    // A cosine-sum window spreads a bin-centred sine over exactly 7 bins, in the ratios of its
    // coefficients: 1, a1 / 2a0, a2 / 2a0, a3 / 2a0 on each side, nothing further out.
    const double expected[] = {1.0, 0.48829 / 0.7175, 0.14128 / 0.7175, 0.01168 / 0.7175};
    for (int bin : {8, 64, 300, 1000}) {
        for (double amp : {1.0, 0.25}) {
            SCOPED_TRACE(testing::Message() << "bin " << bin << " amplitude " << amp);
            std::vector<float> m = Analyse(bin * kBinHz, amp);
            EXPECT_EQ(std::max_element(m.begin(), m.end()) - m.begin(), bin);
            for (int k = 0; k < kBins; ++k) {
                int d = std::abs(k - bin);
                double want = d < 4 ? amp * expected[d] : 0.0;
                ASSERT_NEAR(m[k], want, 2e-5) << "bin " << k;
            }
        }
    }
}

TEST(AudioSpectrum, BlackmanHarrisSideLobesPeakAtMinus92dB) {
    // Half a bin off-centre: the worst case for both the peak (scalloping, 0.83 dB for this
    // window) and the leakage. Everything beyond the +-4-bin main lobe is side lobe.
    const int bin = 200;
    const double freq = (bin + 0.5) * kBinHz;
    std::vector<float> m = Analyse(freq, 1.0);
    EXPECT_NEAR(m[bin], std::pow(10.0, -0.83 / 20), 0.005);
    EXPECT_NEAR(m[bin + 1], m[bin], 1e-4);
    float sideLobes = 0;
    for (int k = 0; k < kBins; ++k)
        if (std::abs(k - (bin + 0.5)) > 4) sideLobes = std::max(sideLobes, m[k]);
    EXPECT_NEAR(20 * std::log10(sideLobes), -92.0, 0.5);
    EXPECT_GT(m[bin - 3], 1e-3);  // still inside the main lobe
    // Without a window the same sine leaks far: the window is really applied.
    std::vector<float> rect = Analyse(freq, 1.0, FFTWindow::Rectangular);
    EXPECT_GT(rect[bin + 20], 0.01);
    EXPECT_LT(m[bin + 20], 1e-4);
}

TEST(AudioSpectrum, ASourceSpectrumCoversTheLast2nSamplesOfEachChannel) {
    Rig rig;
    auto& src = rig.Source();
    // Left: a full-scale sine on bin 64 (1500 Hz); right: 0.5 on bin 128 (3000 Hz).
    auto l = Sine(64 * kBinHz, 1.0, 48000, 96000), r = Sine(128 * kBinHz, 0.5, 48000, 96000);
    std::vector<float> s(192000);
    for (size_t i = 0; i < l.size(); ++i) {
        s[2 * i] = l[i];
        s[2 * i + 1] = r[i];
    }
    src.SetClip(platform::AudioClip::FromSamples("two tones", s, 2, 48000));
    src.volume = 0.5f;
    src.mute = true;  // analysis sees the signal anyway
    src.Play();
    rig.Frames(3);  // 2400 frames: the window of 2048 is full
    std::vector<float> left(kBins), right(kBins);
    src.GetSpectrumData(left.data(), kBins, 0, FFTWindow::BlackmanHarris);
    src.GetSpectrumData(right.data(), kBins, 1, FFTWindow::BlackmanHarris);
    EXPECT_NEAR(left[64], 0.5, 1e-4);  // after volume
    EXPECT_NEAR(right[128], 0.25, 1e-4);
    EXPECT_LT(left[128], 1e-4);
    EXPECT_LT(right[64], 1e-4);
    // Other sizes and windows work side by side.
    std::vector<float> small(256);
    src.GetSpectrumData(small.data(), 256, 0, FFTWindow::Hanning);
    EXPECT_NEAR(small[16], 0.5, 1e-3);
    src.GetSpectrumData(left.data(), kBins, 0, FFTWindow::BlackmanHarris);
    EXPECT_NEAR(left[64], 0.5, 1e-4);
    // A size the FFT does not take reads zeros (and is logged once).
    LogCounter log;
    std::vector<float> bad(1000, 1.f);
    src.GetSpectrumData(bad.data(), 1000, 0, FFTWindow::BlackmanHarris);
    EXPECT_EQ(bad, std::vector<float>(1000, 0.f));
}

}  // namespace
