// One player's session, scripted the way --click and --touch-at script it: every press goes to
// a shown control through the pointer path, and the trace and the dump show each step.
#include <gtest/gtest.h>

#include "tests/game/frontend/GuiFixture.h"

namespace {

using testing_support::GuiFixture;

struct Script : GuiFixture {
    // Presses the shown button `id` in the next frame, as --click does.
    void Press(const char* id) {
        input->ClickAt(frame(), id);
        Frames(1);
    }
    nlohmann::json Gui() { return host.DumpState()["gui"]; }
    std::vector<std::string> Buttons() {
        std::vector<std::string> out;
        for (auto& e : host.trace().events())
            if (e["event"] == "button") out.push_back(e["id"]);
        return out;
    }
};

TEST(FrontEndScript, TitleToPickersToPlayPauseDeathOfferGameOverAndRetry) {
    Script s;
    EXPECT_EQ(s.Gui()["visible"], (std::vector<std::string>{"GUIPortada"}));
    EXPECT_TRUE(s.Gui()["isPortadaShow"]);

    s.Press("btn-go-songs");
    s.Frames(25);
    EXPECT_EQ(s.Gui()["visible"], (std::vector<std::string>{"GUIPortada", "GUISongs"}));
    s.Press("btnPortadaPlay");  // covered by the picker: the press goes nowhere
    EXPECT_FALSE(s.host.scene().isLoadPending());
    s.Press("btn-panel-songs-close");
    s.Frames(25);
    EXPECT_EQ(s.Gui()["visible"], (std::vector<std::string>{"GUIPortada"}));

    s.Press("btnPortadaPlay");
    s.Frames(1);
    s.Configure();
    EXPECT_EQ(s.gm().state(), "Waiting");
    EXPECT_EQ(s.Gui()["visible"], (std::vector<std::string>{"HUDCanvas"}));
    s.Touch();
    EXPECT_EQ(s.gm().state(), "Live");

    s.Press("btnHudPause");
    EXPECT_TRUE(s.Gui()["isPauseShow"]);
    EXPECT_EQ(s.host.time().timeScale, 0);
    s.Frames(30);
    s.Press("btnPauseResume");
    s.Frames(30);
    EXPECT_EQ(s.host.time().timeScale, 1);
    EXPECT_EQ(s.Gui()["visible"], (std::vector<std::string>{"HUDCanvas"}));

    // No more touches: the lone hero runs into the level's hazards or falls behind.
    for (int i = 0; i < 6000 && s.gm().state() == "Live"; ++i) s.Frames(1);
    ASSERT_EQ(s.gm().state(), "Ending");
    s.Frames(61);
    EXPECT_EQ(s.gm().state(), "Offer");
    EXPECT_TRUE(s.Gui()["isContinueShow"]);
    EXPECT_EQ(s.Gui()["visible"], (std::vector<std::string>{"HUDCanvas", "GUIContinue"}));
    s.Frames(305);  // the countdown runs out and declines
    EXPECT_EQ(s.gm().state(), "Over");
    EXPECT_EQ(s.Gui()["visible"], (std::vector<std::string>{"GUIGameOver"}));

    s.Press("btn-go-skins");
    s.Frames(25);
    EXPECT_EQ(s.Gui()["visible"], (std::vector<std::string>{"GUIGameOver", "GUISkins"}));
    s.Press("btn-panel-skins-close");
    s.Frames(25);
    s.Press("btn-go-retry");
    s.Frames(1);
    EXPECT_EQ(s.gm().state(), "Waiting");
    EXPECT_FALSE(s.Gui()["isGameOverShow"]);
    EXPECT_EQ(s.Gui()["visible"], (std::vector<std::string>{"HUDCanvas"}));

    EXPECT_EQ(s.Buttons(),
              (std::vector<std::string>{"btn-go-songs", "btn-panel-songs-close", "btnPortadaPlay",
                                        "btnHudPause", "btnPauseResume", "btn-continue-close", "btn-go-skins",
                                        "btn-panel-skins-close", "btn-go-retry"}));
    EXPECT_EQ(s.States(), (std::vector<std::string>{"Loading", "Title", "Waiting", "Live", "Ending", "Offer",
                                                    "Over", "Waiting"}));
}

}  // namespace
