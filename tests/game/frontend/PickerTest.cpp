#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "game/flow/GameManager.h"
#include "game/frontend/GuiManager.h"
#include "game/frontend/ImageSlider.h"
#include "game/frontend/SkinsManager.h"
#include "game/frontend/SongSlider.h"
#include "game/frontend/SongsManager.h"
#include "game/frontend/VerticalImageSlider.h"
#include "game/frontend/VerticalSongSlider.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroManager.h"
#include "game/music/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/ScriptedPointer.h"

namespace game {
namespace {

// The song picker lists the generated song set, which the build writes next to the game.
const bool kSongsFound = [] {
    setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 0);
    return true;
}();

struct PickerTest : ::testing::Test, testing_support::FlowFixture {
    testing_support::ScriptedPointer* finger = &host.AddService<testing_support::ScriptedPointer>();
    PickerTest() { Frames(2); }  // the title screen is up

    VerticalSongSlider& Songs() { return *GuiManager::instance()->songsGUISlider; }
    VerticalImageSlider& Skins() { return *GuiManager::instance()->skinsGUISlider; }
    platform::ScrollView& ScrollOf(VerticalSlider& list) { return *list.scroll; }
    float Offset(VerticalSlider& list) {
        return list.gameObject().GetComponent<platform::UiRect>()->anchoredPosition.y;
    }
    void SetOffset(VerticalSlider& list, float y) {
        list.gameObject().GetComponent<platform::UiRect>()->anchoredPosition.y = y;
    }
    // The panel slides in (0.35 s); the list builds its rows before its first frame.
    void Open(const char* id) {
        Click(id);
        Frames(25);
    }
    // The panel slides out (0.3 s) and is hidden.
    void Close(const char* id) {
        Click(id);
        Frames(20);
    }
    // Runs until the list rests: no glide, no snap.
    int Settle(VerticalSlider& list, int limit = 600) {
        int n = 0;
        while (n < limit && (ScrollOf(list).velocity() != 0 || list.isFixing || list.isDrag)) {
            host.RunFrame();
            ++n;
        }
        return n;
    }
};

TEST_F(PickerTest, AFlingFromADragGlidesThenSnapsOntoARowWithATickPerRow) {
    Open("btn-go-songs");
    VerticalSongSlider& list = Songs();
    ASSERT_EQ(list.rowCount(), static_cast<int>(SongsManager::instance()->songs.size()));
    ASSERT_GE(list.rowCount(), 5);
    EXPECT_EQ(Offset(list), 0);
    // A finger flicks up by 14 pixels a frame for eight frames, then lets go.
    long long f = frame();
    for (int i = 0; i <= 8; ++i) finger->held[f + i] = {640, 560.0f - 14.0f * static_cast<float>(i)};
    Frames(9);
    EXPECT_TRUE(list.isDrag);
    float atRelease = Offset(list);
    EXPECT_GT(atRelease, 80);
    Frames(1);
    EXPECT_FALSE(list.isDrag);
    EXPECT_GT(ScrollOf(list).velocity(), 300);  // still fast: it glides before it snaps
    EXPECT_LT(Settle(list), 600);
    float rest = Offset(list);
    EXPECT_GT(rest, atRelease);  // the glide carried it on
    EXPECT_EQ(std::fmod(rest, list.pad), 0) << rest;
    EXPECT_EQ(list.GetSelected(), static_cast<int>(rest / list.pad));
    // One tick for each row that reached the centre line on the way.
    EXPECT_EQ(list.tickCount(), static_cast<int>(rest / list.pad));
    // Resting on a row and left alone, the list stays put.
    Frames(30);
    EXPECT_EQ(Offset(list), rest);
}

TEST_F(PickerTest, ASongAddedWhileTheGameRunsGetsARowTheListCanReach) {
    Open("btn-go-songs");
    VerticalSongSlider& list = Songs();
    SongsManager& songs = *SongsManager::instance();
    const int before = list.rowCount();
    SongDTO added = songs.songs[0];
    added.name = added.title = "dropped";
    added.unlocked = true;
    songs.songs.push_back(added);  // as a song dropped on the page joins
    Frames(1);
    ASSERT_EQ(list.rowCount(), before + 1);
    EXPECT_EQ(list.gameObject().transform().GetChild(before)->gameObject().GetComponent<SongSlider>()->title_text->text,
              "dropped");
    // The last row is reachable: the content grew with it.
    list.Step(before);
    Settle(list);
    EXPECT_EQ(list.GetSelected(), before);
}

TEST_F(PickerTest, SlowListSnapsToTheNearestRowAndTheEarlierOneOnATie) {
    Open("btn-go-songs");
    VerticalSongSlider& list = Songs();
    ASSERT_EQ(list.pad, 100);
    struct Case {
        float from, to;
    };
    for (Case c : {Case{260, 300}, Case{250, 200}, Case{140, 100}}) {
        SetOffset(list, c.from);
        ScrollOf(list).SetVelocity(100);
        Frames(1);
        EXPECT_TRUE(list.isFixing) << c.from;
        Settle(list);
        EXPECT_EQ(Offset(list), c.to) << c.from;
    }
    // Released with no speed at all the list is not snapped: the row is the one at or below.
    SetOffset(list, 260);
    ScrollOf(list).SetVelocity(0);
    Frames(3);
    EXPECT_FALSE(list.isFixing);
    EXPECT_EQ(Offset(list), 260);
    EXPECT_EQ(list.GetSelected(), 2);
    // Overscrolled either way it still names a row of the list.
    SetOffset(list, -80);
    EXPECT_EQ(list.GetSelected(), 0);
    SetOffset(list, list.pad * static_cast<float>(list.rowCount()) + 50);
    EXPECT_EQ(list.GetSelected(), list.rowCount() - 1);
}

TEST_F(PickerTest, OpeningPreviewsTheCentredSongAndClosingMidSnapLeavesTheMusicStopped) {
    Open("btn-go-songs");
    VerticalSongSlider& list = Songs();
    game::SoundManager& sound = *SoundManager::instance();
    ASSERT_TRUE(sound.musicSource->isPlaying());  // the selected song, first in the list
    EXPECT_EQ(sound.musicSource->clip()->name(), SongsManager::instance()->songs[0].name);
    SetOffset(list, 40);
    ScrollOf(list).SetVelocity(100);
    Frames(1);
    ASSERT_TRUE(list.isFixing);  // on its way back to song 0
    Close("btn-panel-songs-close");
    Frames(60);
    EXPECT_FALSE(sound.musicSource->isPlaying());
    EXPECT_FALSE(list.isFixing);
}

TEST_F(PickerTest, TickSoundsOnceAsARowReachesTheCentreLine) {
    Open("btn-go-songs");
    VerticalSongSlider& list = Songs();
    ScrollOf(list).inertia = false;  // the offsets below are set by hand
    list.isDrag = true;              // and no snap interferes
    list.last_panel_y = 95;
    int before = list.tickCount();
    auto step = [&](float y) {
        SetOffset(list, y);
        ScrollOf(list).SetVelocity(1);
        Frames(1);
        return list.tickCount() - before;
    };
    EXPECT_EQ(step(130), 1);  // 95 -> 130 passes 100
    EXPECT_EQ(list.last_panel_y_tick, 100);
    EXPECT_EQ(step(95), 1);  // straight back: the last tick lies between, no new one
    EXPECT_EQ(step(40), 1);  // on down to 40: 100 was the last tick, nothing on the way is a row
    EXPECT_EQ(step(0), 2);   // reaches row 0
}

TEST_F(PickerTest, LockedRowsHideTheirTitleAndClosingOnThemKeepsTheSelection) {
    Open("btn-go-songs");
    VerticalSongSlider& list = Songs();
    SongsManager& songs = *SongsManager::instance();
    ASSERT_FALSE(songs.songs[1].unlocked);
    auto& row = *list.gameObject().transform().GetChild(1)->gameObject().GetComponent<SongSlider>();
    EXPECT_EQ(row.title_text->text, "??????");
    EXPECT_TRUE(row.locker->gameObject().activeSelf());
    EXPECT_EQ(
        list.gameObject().transform().GetChild(0)->gameObject().GetComponent<SongSlider>()->title_text->text,
        songs.songs[0].title);
    list.SetSelected(1);
    Frames(2);
    Close("btn-panel-songs-close");
    EXPECT_EQ(songs.selectedSong, "default");
    EXPECT_EQ(songs.GetSelectedIndex(), 0);
    EXPECT_FALSE(GuiManager::instance()->songsGUI->activeSelf());

    // The skin picker the same way; an unlocked skin in the middle is taken.
    Open("btn-go-skins");
    SkinsManager& skins = *SkinsManager::instance();
    Skins().SetSelected(3);
    Frames(2);
    Close("btn-panel-skins-close");
    EXPECT_EQ(skins.GetSelectedIndex(), 0);
    EXPECT_FALSE(host.prefs().HasKey("selectedSkin"));
    skins.skins[3].unlocked = true;
    Skins().UpdateSkin(3, skins.skins[3]);
    Open("btn-go-skins");
    // Reopening centres the list on the catalogue's selection.
    EXPECT_EQ(Offset(Skins()), 0);
    Skins().SetSelected(3);
    Frames(2);
    Close("btn-panel-skins-close");
    EXPECT_EQ(skins.selectedSkin, skins.skins[3].name);
    EXPECT_EQ(host.prefs().GetString("selectedSkin"), skins.skins[3].name);
    // --dump-state shows it: every entry with its name, whether it is unlocked and selected.
    nlohmann::json dumped = host.DumpState()["catalogues"]["skins"][3];
    EXPECT_EQ(dumped,
              (nlohmann::json{{"name", skins.skins[3].name}, {"unlocked", true}, {"selected", true}}));
    EXPECT_EQ(host.DumpState()["catalogues"]["skins"][0]["selected"], false);
}

TEST_F(PickerTest, TheSelectedSkinDressesEveryHeroAndOutlivesAReload) {
    SkinsManager& skins = *SkinsManager::instance();
    skins.skins[2].unlocked = true;  // as if found in an earlier run
    skins.skins[2].freq = 0;
    skins.SetSelectedIndex(2);
    Click("btnPortadaPlay");  // reloads the scene
    Frames(2);
    ASSERT_EQ(SkinsManager::instance(), &skins);  // the catalogue survived the reload
    EXPECT_EQ(skins.selectedSkin, skins.skins[2].name);
    auto dressed = [](const SkinDTO& skin) {
        for (Hero* h : HeroManager::instance()->Heroes()) {
            if (h->sr->sprite != skin.game_skin) return false;
            if (h->tr->startColor.r != skin.trail_color.r || h->tr->startColor.b != skin.trail_color.b)
                return false;
        }
        return !HeroManager::instance()->Heroes().empty();
    };
    EXPECT_TRUE(dressed(skins.skins[2]));
    // The picker opened after the reload is centred on the stored selection.
    EXPECT_EQ(GuiManager::instance()->skinsGUISlider->GetSelected(), 2);

    // A skin found in play re-dresses the live heroes at once and updates its picker row.
    Touch();
    skins.DiscoverSkin();
    int found = skins.GetSelectedIndex();
    EXPECT_NE(found, 2);
    EXPECT_TRUE(skins.skins[static_cast<size_t>(found)].unlocked);
    EXPECT_TRUE(dressed(skins.skins[static_cast<size_t>(found)]));
    Open("btn-go-skins");
    auto* row = Skins().gameObject().transform().GetChild(found)->gameObject().GetComponent<ImageSlider>();
    EXPECT_EQ(row->img->color.r, 1);  // no longer a silhouette
}

}  // namespace
}  // namespace game
