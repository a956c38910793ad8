// Keys, the gamepad, a lost window focus, and the settings screen, driven through the scripted
// input of a headless game exactly as a player's keys arrive.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/frontend/InputControl.h"
#include "game/frontend/KeyBindings.h"
#include "game/frontend/VerticalImageSlider.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/input/Keys.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "tests/game/frontend/GuiFixture.h"

namespace {

using game::GuiManager;
using game::KeyBindings;
using platform::PadButton;
namespace Key = platform::Key;
using Action = KeyBindings::Action;

struct InputTest : ::testing::Test, testing_support::GuiFixture {
    void Press(int key) {
        input->KeyAt(frame(), key);
        host.RunFrame();
        host.RunFrame();  // and up again
    }
    void Pad(PadButton b) {
        input->PadAt(frame(), b);
        host.RunFrame();
    }
    platform::Mixer& mixer() { return host.GetService<platform::AudioEngine>()->mixer(); }
    std::string Focused() {
        platform::Button* b = game::InputControl::instance()->focused();
        return b ? b->id : "";
    }
    void ToRun() {
        Click("btnPortadaPlay");
        Frames(1);
        Configure();
        Touch();
        ASSERT_TRUE(gm().running());
    }
};

TEST_F(InputTest, FocusLossInALiveRunPausesGameAndAudioUntilResumed) {
    input->FocusLostAt(frame());  // on the title screen: nothing to pause
    host.RunFrame();
    EXPECT_FALSE(GuiManager::isPauseShow);
    EXPECT_FALSE(mixer().paused());

    ToRun();
    input->FocusLostAt(frame());
    host.RunFrame();
    EXPECT_TRUE(GuiManager::isPauseShow);
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    EXPECT_TRUE(mixer().paused());
    EXPECT_EQ(gui().screen(), "pause");
    Frames(30);
    EXPECT_TRUE(mixer().paused());  // held for as long as the pause screen stays

    Press(Key::Escape);  // the pause key resumes
    EXPECT_FALSE(GuiManager::isPauseShow);
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_FALSE(mixer().paused());
}

TEST_F(InputTest, ArrowsMoveTheFocusAndEnterPressesIt) {
    // Title: the first arrow shows the focus on the first button; the next ones move it.
    Press(Key::Down);
    EXPECT_EQ(Focused(), "btnPortadaPlay");
    Press(Key::Down);
    EXPECT_EQ(Focused(), "btn-go-songs");
    Press(Key::Right);
    EXPECT_EQ(Focused(), "btn-go-skins");
    Press(Key::Down);
    EXPECT_EQ(Focused(), "btn-portada-replays");
    Press(Key::Left);
    EXPECT_EQ(Focused(), "btn-portada-settings");
    Press(Key::Return);
    EXPECT_TRUE(GuiManager::isSettingsShow);
    EXPECT_EQ(Focused(), "btn-settings-music-down");  // the focus follows onto the new screen
    Press(Key::Escape);                               // back out of the panel, not quit
    EXPECT_FALSE(GuiManager::isSettingsShow);
    EXPECT_FALSE(host.quitRequested());

    // Enter on the title with the focus moved back up presses PLAY: the run waits for a touch,
    // and in it Enter is a touch.
    Press(Key::Up);
    Press(Key::Up);
    Press(Key::Up);
    EXPECT_EQ(Focused(), "btnPortadaPlay");
    Press(Key::Return);
    Configure();
    EXPECT_EQ(gui().screen(), "hud");
    EXPECT_FALSE(gm().flagReady);
    Press(Key::Return);
    EXPECT_TRUE(gm().running());

    // Pause screen: P opens it, the arrows reach START OVER's neighbour, Enter opens settings.
    Press(Key::P);
    EXPECT_TRUE(GuiManager::isPauseShow);
    Press(Key::Down);
    Press(Key::Down);
    Press(Key::Down);
    EXPECT_EQ(Focused(), "btn-pause-settings");
    Press(Key::Return);
    EXPECT_EQ(gui().screen(), "settings");
    Press(Key::P);  // out of settings, still paused
    EXPECT_EQ(gui().screen(), "pause");
    Press(Key::P);
    EXPECT_FALSE(GuiManager::isPauseShow);
}

// In a picker the arrows go through its list, and Enter closes it with the row reached.
TEST_F(InputTest, ArrowsGoThroughAPickersList) {
    Click("btn-go-skins");
    Frames(30);
    Press(Key::Down);
    Frames(60);
    EXPECT_EQ(gui().skinsGUISlider->GetSelected(), 1);
    EXPECT_EQ(Focused(), "btn-panel-skins-close");
    Press(Key::Down);
    Press(Key::Up);
    Press(Key::Up);
    Frames(60);
    EXPECT_EQ(gui().skinsGUISlider->GetSelected(), 0);
    Press(Key::Up);  // the top of the list holds
    Frames(60);
    EXPECT_EQ(gui().skinsGUISlider->GetSelected(), 0);
}

// Presses during a glide count from where it is going: eight quick Downs move eight rows. The
// mouse wheel goes through the list a row a notch, up the wheel being up the list.
TEST_F(InputTest, QuickPressesAndTheWheelMoveThePickerRowForRow) {
    Click("btn-go-skins");
    Frames(30);
    for (int i = 0; i < 6; ++i) {
        input->KeyAt(frame(), Key::Down);
        host.RunFrame();
    }
    Frames(300);  // a glide moves 300 pixels a second, 170 a row
    EXPECT_EQ(gui().skinsGUISlider->GetSelected(), 6);
    input->WheelAt(frame(), 2);  // two notches up in one frame
    host.RunFrame();
    input->WheelAt(frame(), 1);  // and one more during the glide
    host.RunFrame();
    Frames(300);  // a glide moves 300 pixels a second, 170 a row
    EXPECT_EQ(gui().skinsGUISlider->GetSelected(), 3);
    input->WheelAt(frame(), -20);  // the end of the list holds
    Frames(300);                   // a glide moves 300 pixels a second, 170 a row
    EXPECT_EQ(gui().skinsGUISlider->GetSelected(), 7);
}

TEST_F(InputTest, MuteKeyAndEscapeOnTheTitle) {
    Press(Key::M);
    EXPECT_TRUE(sound().isMusicMute());
    Press(Key::M);
    EXPECT_FALSE(sound().isMusicMute());
    Press(Key::Escape);
    EXPECT_TRUE(host.quitRequested());
}

TEST_F(InputTest, GamepadTouchesPausesAndPresses) {
    Pad(PadButton::A);  // on the title: presses PLAY
    Frames(1);
    Configure();
    EXPECT_EQ(gui().screen(), "hud");
    Pad(PadButton::A);  // in the run: a touch
    EXPECT_TRUE(gm().running());
    Pad(PadButton::Start);
    EXPECT_TRUE(GuiManager::isPauseShow);
    Pad(PadButton::DpadDown);
    EXPECT_EQ(Focused(), "btnPauseResume");
    Pad(PadButton::A);
    EXPECT_FALSE(GuiManager::isPauseShow);
}

// A key touch is no press where the mouse rests: the HUD's pause button under it stays unpressed.
TEST_F(InputTest, KeyTouchDoesNotClickTheControlUnderTheMouse) {
    Click("btnPortadaPlay");
    Frames(2);
    Configure();
    platform::Button* pause = nullptr;
    for (platform::Button* b : platform::Button::Live())
        if (b->id == "btnHudPause") pause = b;
    ASSERT_NE(pause, nullptr);
    platform::ScreenRect r = pause->gameObject().GetComponent<platform::UiRect>()->Resolve(1280, 720);
    host.pointer().position = {r.x + r.w / 2, r.y + r.h / 2};
    Press(Key::Space);
    EXPECT_TRUE(gm().running());
    EXPECT_FALSE(GuiManager::isPauseShow);
}

TEST_F(InputTest, SettingsApplyAtOnceStoreAndComposeWithFades) {
    Click("btn-portada-settings");
    Frames(1);
    for (const char* id : {"btn-settings-music-down", "btn-settings-music-down", "btn-settings-music-down",
                           "btn-settings-effects-down", "btn-settings-offset-up", "btn-settings-offset-up",
                           "btn-settings-flashing", "btn-settings-fullscreen"})
        Click(id);
    EXPECT_FLOAT_EQ(mixer().busGain(platform::AudioBus::Music), 0.7f);
    EXPECT_FLOAT_EQ(mixer().busGain(platform::AudioBus::Effects), 0.9f);
    platform::Prefs& prefs = host.prefs();
    EXPECT_FLOAT_EQ(prefs.GetFloat("music_volume"), 0.7f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("effects_volume"), 0.9f);
    EXPECT_EQ(prefs.GetInt("audio_offset_ms"), 20);
    EXPECT_EQ(prefs.GetInt("reduce_flashing"), 0);
    EXPECT_EQ(prefs.GetInt("fullscreen"), 1);
    EXPECT_GT(prefs.saveCount(), 0);
    for (int i = 0; i < 30; ++i) Click("btn-settings-offset-down");
    EXPECT_EQ(prefs.GetInt("audio_offset_ms"), -200);

    // The game-over fade works on the source's volume; the player's volume stays on the bus.
    sound().FadeMusic(0.3f);
    Frames(40);
    EXPECT_NEAR(sound().musicSource->volume, 0.3f, 1e-4);
    EXPECT_FLOAT_EQ(mixer().busGain(platform::AudioBus::Music), 0.7f);
}

TEST_F(InputTest, ReboundJumpKeyTouchesAndTheOldOneNoLonger) {
    Click("btn-portada-settings");
    Click("btn-settings-key-jump");
    Frames(1);
    Press('j');
    EXPECT_EQ(game::InputControl::instance()->settings().keys.Keys(Action::Jump), std::vector<int>{'j'});
    Press(Key::Escape);  // closes settings
    Click("btnPortadaPlay");
    Frames(1);
    Configure();
    Press(Key::Space);
    EXPECT_FALSE(gm().flagReady);
    Press('j');
    EXPECT_TRUE(gm().running());
}

// Stored in the preference file and read back by the next launch.
TEST(KeyBindingsFile, StoredBindingIsReadBackByTheNextLaunch) {
    auto file =
        std::filesystem::temp_directory_path() / ("ticles-keys-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    {
        platform::Prefs prefs(file);
        KeyBindings keys;
        keys.Set(Action::Pause, {platform::KeyFromName("Backspace"), Key::P});
        keys.Save(prefs);
        ASSERT_TRUE(prefs.Save());
    }
    platform::Prefs again(file);
    KeyBindings keys;
    keys.Load(again);
    EXPECT_EQ(keys.Keys(Action::Pause), (std::vector<int>{platform::KeyFromName("Backspace"), Key::P}));
    EXPECT_EQ(keys.Keys(Action::Jump), KeyBindings::Defaults(Action::Jump));
    std::filesystem::remove(file);
}

// A bad stored list costs that action its binding only, with one line naming it.
TEST(KeyBindingsFile, UnreadableBindingsFallBackToDefaultsOneActionAtATime) {
    struct Case {
        const char* stored;
        std::vector<int> jump, pause;
        const char* warning;  // part of the one warning expected, or "" for none
    };
    const std::vector<int> J = KeyBindings::Defaults(Action::Jump), P = KeyBindings::Defaults(Action::Pause);
    const std::string deep = R"({"jump":)" + std::string(50000, '[') + std::string(50000, ']') + "}";
    const std::string longName = R"({"jump":[")" + std::string(100000, 'G') + R"("],"pause":["Q"]})";
    const Case cases[] = {
        {R"({"jump":["Space","Gronk"],"pause":["Q"]})",
         J,
         {'q'},
         "key binding \"jump\" names an unknown key \"Gronk\""},
        {R"({"jump":[],"pause":["Q"]})", J, {'q'}, "key binding \"jump\" is not a list"},
        {R"({"jump":"Space"})", J, P, "key binding \"jump\" is not a list"},
        {"not json", J, P, "every key binding is back to its default"},
        {R"({"pause":["q"],"later":["X"]})", J, {'q'}, ""},
        // A replay carries the player's text as it was: nested without end, or huge.
        {deep.c_str(), J, P, "is nested deeper than 64 levels"},
        {longName.c_str(), J, {'q'}, "names an unknown key \"GGGGGGGG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Excerpt(c.stored));
        std::vector<std::string> warnings;
        platform::Log::SetCapture([&](platform::LogLevel level, std::string_view line) {
            if (level == platform::LogLevel::Warning) warnings.emplace_back(line);
        });
        platform::Prefs prefs;
        prefs.SetString(KeyBindings::PREF_KEY, c.stored);
        KeyBindings keys;
        keys.Load(prefs);
        platform::Log::SetCapture(nullptr);
        EXPECT_EQ(keys.Keys(Action::Jump), c.jump);
        EXPECT_EQ(keys.Keys(Action::Pause), c.pause);
        EXPECT_EQ(keys.Keys(Action::Mute), KeyBindings::Defaults(Action::Mute));
        if (std::string(c.warning).empty()) {
            EXPECT_TRUE(warnings.empty());
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
            EXPECT_LT(warnings[0].size(), 300u);
        }
    }
}

// The file holds the bindings as the object itself (older files: its text in a string); both
// read, neither is taken for damage, and a save writes the object.
TEST(KeyBindingsFile, TheObjectFormAndTheOlderStringFormBothRead) {
    const std::string object = R"({"key_bindings": {"jump": ["W"], "pause": ["Q"], "mute": ["M"]}})";
    const std::string text = R"({"key_bindings": "{\"jump\": [\"W\"], \"pause\": [\"Q\"]}"})";
    for (const std::string& stored : {object, text}) {
        SCOPED_TRACE(stored);
        auto dir =
            std::filesystem::temp_directory_path() / ("ticles-keys-form-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto file = dir / "prefs.json";
        std::ofstream(file) << stored;
        std::vector<std::string> warnings;
        platform::Log::SetCapture([&](platform::LogLevel level, std::string_view line) {
            if (level >= platform::LogLevel::Warning) warnings.emplace_back(line);
        });
        {
            platform::Prefs prefs(file);
            KeyBindings keys;
            keys.Load(prefs);
            EXPECT_EQ(keys.Keys(Action::Jump), std::vector<int>{'w'});
            EXPECT_EQ(keys.Keys(Action::Pause), std::vector<int>{'q'});
            keys.Save(prefs);
            ASSERT_TRUE(prefs.Save());
        }
        platform::Log::SetCapture(nullptr);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        std::ifstream in(file);
        nlohmann::json saved = nlohmann::json::parse(in);
        EXPECT_TRUE(saved["key_bindings"].is_object()) << saved.dump();
        EXPECT_EQ(saved["key_bindings"]["jump"], nlohmann::json::array({"W"}));
        int others = 0;
        for (auto& e : std::filesystem::directory_iterator(dir))
            others += e.path().filename() != "prefs.json" && e.path().extension() != ".lock";
        EXPECT_EQ(others, 0) << "no copy set aside";
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
