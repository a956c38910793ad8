#include <gtest/gtest.h>

#include <memory>

#include "game/music/BeatDetection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "tests/game/music/FakeTap.h"

namespace game {
namespace {

using Mode = BeatDetection::beatmode;
using testing::FakeTap;

class BeatDetectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BeatDetection::ResetClassState();
        host = std::make_unique<platform::Host>();
        host->trace().KeepInMemory(true);
    }

    // A fresh detector on a fresh tap; the previous detector of a table case is switched off.
    BeatDetection& Make(Mode mode, int rate = 48000) {
        if (det) det->gameObject().SetActive(false);
        taps.push_back(std::make_unique<FakeTap>(rate));
        tap = taps.back().get();
        auto& obj = host->scene().CreateObject("Music");
        auto& d = obj.AddComponent<BeatDetection>();
        d.beatMode = mode;
        d.SetTap(tap);
        return d;
    }
    void Frame() { host->RunFrame(); }
    // Runs silent frames past the start-up guard, so that the next frame may detect.
    void Settle(int frames = 6) {
        tap->Silence();
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Excites the bins that only this band reads.
    void Excite(int band, float v = 1.0f) {
        auto [lo, hi] = FakeTap::BandBins(tap->rate, det->totalBands(), band);
        tap->SetBins(lo + 1, hi - 1, v);
    }
    int Bits() const {
        return (det->kicks() > 0 ? 1 : 0) | (det->snares() > 0 ? 2 : 0) | (det->hats() > 0 ? 4 : 0);
    }

    std::unique_ptr<platform::Host> host;  // declared first: destroyed after the taps its detectors read
    std::vector<std::unique_ptr<FakeTap>> taps;
    FakeTap* tap = nullptr;
    BeatDetection* det = nullptr;
};

TEST_F(BeatDetectionTest, BandLayoutFollowsTheOutputRate) {
    struct Case {
        int rate, bands;
    };
    for (Case c : {Case{48000, 27}, Case{44100, 27}, Case{24000, 24}, Case{22050, 24}}) {
        det = &Make(Mode::Frequency, c.rate);
        Frame();
        EXPECT_EQ(det->totalBands(), c.bands) << c.rate;
    }
    // The top band at 48000 Hz reads bins 426..511 of the 1024: the mapping scales by the full rate.
    EXPECT_EQ(FakeTap::BandBins(48000, 27, 26), std::make_pair(426, 511));
}

TEST_F(BeatDetectionTest, InstrumentRulesCountOnsetsInTheirBands) {
    struct Case {
        const char* what;
        int rate;
        std::vector<int> bands;  // excited through the bins only they read
        std::vector<int> bins;   // or raw bins, for the narrow low bands
        int bits;
    };
    const Case cases[] = {
        {"bin 1 feeds bands 1 and 2: a kick", 48000, {}, {1}, BeatDetection::kick},
        {"bin 0 feeds band 1 only (band 0 is never tested)", 48000, {}, {0}, 0},
        {"3 of bands 8-22 are not a snare with 27 bands", 48000, {10, 11, 12}, {}, 0},
        {"4 of bands 8-22 are", 48000, {10, 11, 12, 13}, {}, BeatDetection::snare},
        {"3 of bands 8-19 are a snare with 24 bands", 24000, {10, 11, 12}, {}, BeatDetection::snare},
        {"2 are not", 24000, {10, 11}, {}, 0},
        {"band 18 is a hat with 24 bands", 24000, {18}, {}, BeatDetection::hithat},
        {"but not with 27", 48000, {18}, {}, 0},
        {"band 26 is a hat with 27 bands", 48000, {26}, {}, BeatDetection::hithat},
    };
    for (const Case& c : cases) {
        det = &Make(Mode::Frequency, c.rate);
        Settle();
        for (int b : c.bands) Excite(b);
        for (int bin : c.bins) tap->SetBins(bin, bin, 1.0f);
        Frame();
        EXPECT_EQ(Bits(), c.bits) << c.what;
    }
}

TEST_F(BeatDetectionTest, NothingFiresInTheFirstFiftyMilliseconds) {
    det = &Make(Mode::Both);
    tap->SetBins(0, 1023, 1.0f);
    tap->SetLevel(0.5f);
    Frame();  // set-up and the first analysis
    const double start = host->time().time;
    while (host->time().time - start < 0.049) {
        EXPECT_EQ(det->kicks() + det->snares() + det->hats() + det->energies(), 0)
            << host->time().time - start;
        Frame();
    }
    // The same loud frame after a silent spell fires every detector.
    Settle(60);
    tap->SetBins(0, 1023, 1.0f);
    tap->SetLevel(0.5f);
    Frame();
    EXPECT_EQ(Bits(), 7);
    EXPECT_EQ(det->energies(), 1);
}

TEST_F(BeatDetectionTest, HistoryCountersAdvanceOncePerBandEvaluated) {
    // The counters are shared: each band writes the slot the bands below it left, so on the
    // first frame band i sees n = i - 1 (Frequency) or n = i (Both: the energy step comes first).
    struct Case {
        Mode mode;
        int firstCount;  // counter after the first frame
        int offset;      // slot of band i on the first frame = i - 1 + offset
    };
    for (Case c : {Case{Mode::Frequency, 26, 0}, Case{Mode::Both, 27, 1}}) {
        det = &Make(c.mode);
        for (int k = 0; k < 1024; ++k) tap->spectrum[static_cast<size_t>(k)] = static_cast<float>(k + 1);
        tap->SetLevel(0.5f);
        Frame();
        EXPECT_EQ(det->historyCount(), c.firstCount);
        EXPECT_EQ(det->historySlot(), c.firstCount);
        for (int i = 1; i < 27; ++i) {
            for (int slot = 0; slot < BeatDetection::HISTORY_LENGTH; ++slot) {
                float want = slot == i - 1 + c.offset ? det->bandValue(i) : 0.0f;
                ASSERT_EQ(det->bandHistory(i, slot), want) << "band " << i << " slot " << slot;
            }
        }
        if (c.mode == Mode::Both) {
            EXPECT_NEAR(det->energyHistoryAt(0), 100.0f * std::sqrt(0.5f), 1e-3f);
        }

        // Second frame: the counter reaches the history length part-way and stays there; the
        // slots keep cycling, so band 1 now writes where the first frame stopped.
        Frame();
        EXPECT_EQ(det->historyCount(), BeatDetection::HISTORY_LENGTH);
        EXPECT_EQ(det->historySlot(), (2 * c.firstCount) % BeatDetection::HISTORY_LENGTH);
        EXPECT_EQ(det->bandHistory(1, c.firstCount + c.offset), det->bandValue(1));
    }
}

TEST_F(BeatDetectionTest, FlagsRiseForFiftyMillisecondsAndOverlapsEndWithTheFirst) {
    det = &Make(Mode::Frequency);
    Settle();
    const size_t traced = host->trace().events().size();
    std::vector<int> flags;
    tap->SetBins(1, 1, 1.0f);  // bands 1 and 2: a kick
    Frame();
    flags.push_back(BeatDetection::THEKICK);
    tap->Silence();
    Frame();
    flags.push_back(BeatDetection::THEKICK);
    tap->SetBins(4, 4, 1.0f);  // bands 5 and 6: another kick two frames later
    Frame();
    flags.push_back(BeatDetection::THEKICK);
    tap->Silence();
    for (int i = 0; i < 8; ++i) {
        Frame();
        flags.push_back(BeatDetection::THEKICK);
    }
    EXPECT_EQ(det->kicks(), 2);
    // 2 from the first kick until its sequence resumes after 0.05 s, then 1 for good, although
    // the second kick's sequence was still waiting.
    EXPECT_EQ((std::vector<int>{flags.begin(), flags.begin() + 3}), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ((std::vector<int>{flags.begin() + 4, flags.end()}), std::vector<int>(7, 1));
    EXPECT_EQ(BeatDetection::THESNARE, 1);

    const auto& events = host->trace().events();
    ASSERT_EQ(events.size() - traced, 2u);
    EXPECT_EQ(events[traced]["event"], "beat");
    EXPECT_EQ(events[traced]["kind"], "kick");
    EXPECT_TRUE(events[traced].contains("time"));
}

TEST_F(BeatDetectionTest, OneBandNeverFiresTwiceWithinFiftyMilliseconds) {
    det = &Make(Mode::Frequency);
    Settle();
    tap->SetBins(1, 1, 1.0f);
    Frame();
    tap->Silence();
    Frame();
    tap->SetBins(1, 1, 5.0f);  // far above the mean, but bands 1 and 2 fired 2 frames ago
    Frame();
    EXPECT_EQ(det->kicks(), 1);
    EXPECT_FALSE(det->bandDetected(1));
}

TEST_F(BeatDetectionTest, EnergyModeMovesOnlyTheEnergyFlag) {
    det = &Make(Mode::Energy);
    // Ever louder bursts: each one's excess beats the mean excess of those before it.
    for (int f = 0; f < 240; ++f) {
        tap->Silence();
        if (f % 20 == 10) {
            tap->SetBins(0, 1023, 1.0f);
            tap->SetLevel(0.05f * static_cast<float>(f / 20 + 1));
        }
        Frame();
        ASSERT_EQ(BeatDetection::THEKICK, 1);
        ASSERT_EQ(BeatDetection::THESNARE, 1);
        ASSERT_EQ(BeatDetection::THEHIT, 1);
    }
    EXPECT_EQ(det->energies(), 12);
    EXPECT_EQ(det->kicks() + det->snares() + det->hats(), 0);
}

TEST_F(BeatDetectionTest, QuietFramesNeverFire) {
    // Just under the floors: a band value below its floor, an instant energy below 2.
    det = &Make(Mode::Both);
    Settle();
    for (int f = 0; f < 30; ++f) {
        tap->Silence();
        if (f % 5 == 0) {
            tap->SetBins(0, 511, BeatDetection::BAND_FLOOR_HIGH * 0.9f);
            tap->SetLevel(0.0141f);  // 100 * sqrt(2 * 0.0141^2) = 1.99
        }
        Frame();
    }
    EXPECT_EQ(det->kicks() + det->snares() + det->hats() + det->energies(), 0);
}

TEST_F(BeatDetectionTest, PauseHoldsARaisedFlag) {
    det = &Make(Mode::Frequency);
    Settle();
    tap->SetBins(1, 1, 1.0f);
    Frame();
    ASSERT_EQ(BeatDetection::THEKICK, 2);
    platform::Time::SetTimeScale(0);
    for (int i = 0; i < 20; ++i) Frame();  // same kick input: the frozen time blocks those bands
    EXPECT_EQ(BeatDetection::THEKICK, 2);
    EXPECT_EQ(det->kicks(), 1);
    platform::Time::SetTimeScale(1);
    tap->Silence();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(BeatDetection::THEKICK, 1);
}

TEST_F(BeatDetectionTest, ADisabledDetectorLeavesItsFlagRaised) {
    det = &Make(Mode::Frequency);
    Settle();
    tap->SetBins(1, 1, 1.0f);
    Frame();
    det->gameObject().SetActive(false);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(BeatDetection::THEKICK, 2);
}

TEST_F(BeatDetectionTest, NoClipReadsNothingAndKeepsTheHistories) {
    det = &Make(Mode::Both);
    tap->hasClip = false;
    tap->SetBins(0, 1023, 1.0f);
    tap->SetLevel(0.5f);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(tap->spectrumReads, 0);
    EXPECT_EQ(det->historyCount(), 0);
    EXPECT_EQ(det->kicks() + det->snares() + det->hats() + det->energies(), 0);
}

}  // namespace
}  // namespace game
