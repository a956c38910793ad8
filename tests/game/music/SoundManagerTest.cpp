/*
 * Drives a SoundManager on a real host with an AudioEngine and a Tweener, and checks what its
 * calls do to the audio sources. The fixture gives each test a new host with one music source and
 * two effect sources handed to the manager. Tests alternate calls on the manager with Frames: a
 * value read straight after a call shows its immediate effect, and one read after Frames shows how
 * far a fade or a clip has got. Tones are made long or short to suit, so that a clip running out
 * is not mistaken for a stop.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/music/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/tween/Tweener.h"

namespace game {
namespace {

using platform::AudioClip;
using platform::AudioSource;
using State = SoundManager::SoundState;

// Mono samples at a constant level, because the tests care about length and name, not sound: 5 s
// gives 5 x 48000 = 240000 samples.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
    const int rate = 48000;
    std::vector<float> pcm(static_cast<size_t>(seconds * rate), 0.1f);
    return AudioClip::FromSamples(name, std::move(pcm), 1, rate);
}

class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The singleton's instance is static and outlives a test, so it is cleared before a new
        // manager is built and again in TearDown, while the old host still exists.
        Singleton<SoundManager>::instance.Reset();
        host = std::make_unique<platform::Host>();
        host->AddService<platform::AudioEngine>();
        host->AddService<platform::Tweener>();
        auto& obj = host->scene().CreateObject("SoundManager");
        music = &obj.AddComponent<AudioSource>();
        efx1 = &obj.AddComponent<AudioSource>();
        efx2 = &obj.AddComponent<AudioSource>();
        sm = &obj.AddComponent<SoundManager>();
        sm->musicSource.Reset(music);
        sm->efxSource = {efx1, efx2};
    }
    void TearDown() override { Singleton<SoundManager>::instance.Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host->RunFrame();
    }

    std::unique_ptr<platform::Host> host;
    AudioSource* music = nullptr;
    AudioSource* efx1 = nullptr;
    AudioSource* efx2 = nullptr;
    SoundManager* sm = nullptr;
};

TEST_F(SoundManagerTest, ANewSongStartsSilentAndFadesIn) {
    auto song = Tone("song-a", 5);
    sm->PlayMusic(song);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->volume, 0.0f);
    // At 60 frames a second this is 0.25 s, inside the fade; the 30 frames after it bring the
    // total to 0.75 s, when the volume must have landed exactly on 1.
    Frames(15);
    EXPECT_GT(music->volume, 0.0f);
    EXPECT_LT(music->volume, 1.0f);
    Frames(30);
    EXPECT_EQ(music->volume, 1.0f);
    EXPECT_EQ(music->clip(), song);
}

TEST_F(SoundManagerTest, TheSongAlreadyPlayingOnlyFadesBackUp) {
    sm->PlayMusic(Tone("song-a", 5));
    Frames(60);
    sm->FadeMusic(0.3f);  // game over
    Frames(40);
    EXPECT_FLOAT_EQ(music->volume, 0.3f);
    const float position = music->time();
    auto original = music->clip();

    sm->PlayMusic(Tone("song-a", 5));  // another clip object, the same song by name
    EXPECT_EQ(music->clip(), original);
    EXPECT_GE(music->time(), position);  // not restarted
    Frames(40);
    EXPECT_EQ(music->volume, 1.0f);
    // The position was taken about 1.7 s into the song. After 40 more frames a restarted song
    // would stand near 0.67 s and fail this check.
    EXPECT_GT(music->time(), position + 0.5f);
}

TEST_F(SoundManagerTest, StopFadesOutThenStopsAndTheSameSongThenRestarts) {
    auto song = Tone("song-a", 5);
    sm->PlayMusic(song);
    Frames(60);
    sm->StopMusic();
    // The source keeps playing while it fades: still on after 20 frames, stopped by 40.
    Frames(20);
    EXPECT_TRUE(music->isPlaying());
    Frames(20);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->volume, 0.0f);

    sm->PlayMusic(song);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->time(), 0.05f);
    EXPECT_EQ(music->volume, 0.0f);
}

TEST_F(SoundManagerTest, APlayOrFadeWithinTheStopFadeCancelsTheStop) {
    for (bool fade : {false, true}) {
        sm->PlayMusic(Tone("song-a", 5));
        Frames(30);
        sm->StopMusic();
        Frames(10);
        if (fade) {
            sm->FadeMusic(0.3f);
        } else {
            sm->PlayMusic(Tone("song-b", 5));
            EXPECT_EQ(music->clip()->name(), "song-b");
            EXPECT_EQ(music->volume, 0.0f);
        }
        // Long enough for a stop left pending to have fired, yet the whole pass takes about 2.2 s
        // of a 5 s song.
        Frames(90);
        EXPECT_TRUE(music->isPlaying()) << (fade ? "fade" : "play");
        EXPECT_FLOAT_EQ(music->volume, fade ? 0.3f : 1.0f);
    }
}

TEST_F(SoundManagerTest, EffectsTakeIdleSourcesInOrderAndTheRestAreDropped) {
    auto a = Tone("fx-a", 1), b = Tone("fx-b", 1), c = Tone("fx-c", 1);
    sm->PlaySingle(a);
    sm->PlaySingle(b);
    sm->PlaySingle(c);
    EXPECT_EQ(efx1->clip(), a);
    EXPECT_EQ(efx2->clip(), b);
    EXPECT_TRUE(efx1->isPlaying() && efx2->isPlaying());
    EXPECT_EQ(music->clip(), nullptr);
    // 70 frames are about 1.17 s, just past the 1 s tones.
    Frames(70);  // both done: the next effect takes the first source again
    sm->PlaySingle(c);
    EXPECT_EQ(efx1->clip(), c);
}

TEST_F(SoundManagerTest, ToogleStateAndTheMuteFlags) {
    struct Case {
        State from, to;
        bool efxMuted, musicMuted;
    };
    // The order matters: the last case leaves the manager in EffectsOnly, which the MuteMusic
    // check after the loop relies on.
    for (Case c :
         {Case{State::Full, State::Silence, true, true}, Case{State::Silence, State::Full, false, false},
          Case{State::EffectsOnly, State::EffectsOnly, false, true}}) {
        sm->soundState = c.from;
        // Mute flags the state does not explain: ToogleState re-applies the state over them.
        music->mute = !c.musicMuted;
        efx1->mute = efx2->mute = !c.efxMuted;
        sm->ToogleState();
        EXPECT_EQ(sm->soundState, c.to);
        EXPECT_EQ(efx1->mute, c.efxMuted);
        EXPECT_EQ(efx2->mute, c.efxMuted);
        EXPECT_EQ(sm->isEffectMute, c.efxMuted);
        EXPECT_EQ(sm->isMusicMute(), c.musicMuted);
    }
    sm->MuteMusic(false);  // only the flag; the state stays
    EXPECT_FALSE(music->mute);
    EXPECT_EQ(sm->soundState, State::EffectsOnly);
}

TEST_F(SoundManagerTest, MutingKeepsTheSongsPosition) {
    sm->PlayMusic(Tone("song-a", 5));
    Frames(30);
    sm->MuteMusic(true);
    const float before = music->time();
    Frames(60);
    EXPECT_TRUE(music->isPlaying());
    // 60 frames are one second, so a muted song must have advanced by as much as an audible one.
    EXPECT_NEAR(music->time(), before + 1.0f, 0.05f);
    sm->MuteMusic(false);
    EXPECT_FALSE(sm->isMusicMute());
}

TEST_F(SoundManagerTest, InSilenceEffectsStillOccupyTheirSources) {
    sm->ToogleState();
    ASSERT_EQ(sm->soundState, State::Silence);
    sm->PlaySingle(Tone("fx-a", 1));
    // Silence is applied through the mute flag, so the effect still starts and holds its source.
    EXPECT_TRUE(efx1->isPlaying());
    EXPECT_TRUE(efx1->mute);
}

}  // namespace
}  // namespace game
