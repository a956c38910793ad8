// The window input service, fed with synthetic SDL events (SDL's dummy video driver).

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/Host.h"
#include "platform/input/KeyInput.h"
#include "platform/input/Keys.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"

namespace {

using platform::Host;

// SDL's event queue is shared by the whole process, so SetUp flushes it to keep leftovers of one
// test out of the next. The host is built before SetUp runs, which is why each test adds its input
// services in its own body, once SDL is up.
struct SdlInputTest : ::testing::Test {
    Host host;
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // SDL counts subsystem starts, so this must pass the same flags as the start in SetUp.
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

    // SDL copies the event into its queue, so a local one will do. SDL_PushEvent returns 1 when
    // the event was queued, 0 when a filter dropped it and a negative number on failure.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // Only the key code and the repeat flag are filled in; the scancode stays zero, so the service
    // has to go by the key code.
    static void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        Push(e);
    }
};

TEST_F(SdlInputTest, MouseButtonPressHoldRelease) {
    host.AddService<platform::SdlInput>();
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 200);
    host.RunFrame();
    EXPECT_TRUE(host.pointer().pressed);
    EXPECT_TRUE(host.pointer().held);
    EXPECT_EQ(host.pointer().position, (platform::Vec2{300, 200}));
    // No new event arrives for this frame: the press was news for one frame, while held lasts
    // until the button comes up.
    host.RunFrame();
    EXPECT_FALSE(host.pointer().pressed);
    EXPECT_TRUE(host.pointer().held);
    Mouse(SDL_MOUSEBUTTONUP, 300, 200);
    host.RunFrame();
    EXPECT_FALSE(host.pointer().held);
    EXPECT_TRUE(host.pointer().released);
}

// Without a game's key handler, Space is a touch and Escape quits.
TEST_F(SdlInputTest, SpaceIsAPressButKeyRepeatIsNot) {
    host.AddService<platform::SdlInput>();
    host.AddService<platform::KeyInput>();
    Key(SDL_KEYDOWN, SDLK_SPACE);
    host.RunFrame();
    EXPECT_TRUE(host.pointer().pressed);
    Key(SDL_KEYDOWN, SDLK_SPACE, true);
    host.RunFrame();
    EXPECT_FALSE(host.pointer().pressed);
    EXPECT_TRUE(host.pointer().held);
    Key(SDL_KEYUP, SDLK_SPACE);
    host.RunFrame();
    EXPECT_FALSE(host.pointer().held);
}

TEST_F(SdlInputTest, TouchCountsOnceDespiteItsMouseEcho) {
    host.AddService<platform::SdlInput>();
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    // Finger coordinates run from 0 to 1 across the window, mouse coordinates are in pixels. Half
    // of 1280 by 720 is the 640, 360 of the echo below.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.5f;
    Push(f);
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID);  // what SDL synthesises from the touch
    host.RunFrame();
    EXPECT_TRUE(host.pointer().pressed);
    f.type = SDL_FINGERUP;
    Push(f);
    Mouse(SDL_MOUSEBUTTONUP, 640, 360, SDL_TOUCH_MOUSEID);
    host.RunFrame();
    EXPECT_FALSE(host.pointer().held);  // the echoed button left nothing held
}

TEST_F(SdlInputTest, EscapeAndCloseRequestQuit) {
    host.AddService<platform::SdlInput>();
    host.AddService<platform::KeyInput>();
    host.RunFrame();
    EXPECT_FALSE(host.quitRequested());
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    host.RunFrame();
    EXPECT_TRUE(host.quitRequested());

    // The first host has already been asked to quit, so the close event needs a fresh one. It has
    // no KeyInput: closing the window must not depend on key handling.
    Host other;
    other.AddService<platform::SdlInput>();
    SDL_Event q{};
    q.type = SDL_QUIT;
    Push(q);
    other.RunFrame();
    EXPECT_TRUE(other.quitRequested());
}

TEST_F(SdlInputTest, ScriptedPressesStillCountInAWindowRun) {
    auto& scripted = host.AddService<platform::ScriptedInput>();
    host.AddService<platform::SdlInput>();
    // Frames count from 0, so the press shows in the second RunFrame. It lasts one frame, and
    // SdlInput, which sees no events here, must not wipe it.
    scripted.PressAt(1);
    host.RunFrame();
    EXPECT_FALSE(host.pointer().pressed);
    host.RunFrame();
    EXPECT_TRUE(host.pointer().pressed);
    host.RunFrame();
    EXPECT_FALSE(host.pointer().held);
}

TEST_F(SdlInputTest, KeysAndFocusLossAreListedForTheFrame) {
    host.AddService<platform::SdlInput>();
    Key(SDL_KEYDOWN, SDLK_m);
    Key(SDL_KEYDOWN, SDLK_m, true);  // a repeat is no new press
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    // Minimising the window counts as losing focus.
    w.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(w);
    host.RunFrame();
    EXPECT_EQ(host.pointer().keysDown, std::vector<int>{platform::Key::M});
    EXPECT_TRUE(host.pointer().focusLost);
    EXPECT_FALSE(host.pointer().pressed);  // a key is a touch only when the game binds it so
    host.RunFrame();
    EXPECT_TRUE(host.pointer().keysDown.empty());
    EXPECT_FALSE(host.pointer().focusLost);
}

// A virtual game controller (SDL's virtual joystick with the game controller layout) plugged
// in, pressed and pulled out while the input service runs.
TEST_F(SdlInputTest, VirtualGameControllerPlugPressUnplug) {
    auto& input = host.AddService<platform::SdlInput>();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the full controller layout, the SDL_CONTROLLER_BUTTON values can serve directly as
    // button indices of the virtual joystick.
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.name = "test pad";
    int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    // This frame must come before the lookup below: the service opens the new controller while it
    // runs, and SDL_JoystickFromInstanceID finds only joysticks that are open.
    host.RunFrame();
    ASSERT_EQ(input.controllers(), 1);
    SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(js, nullptr);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1), 0) << SDL_GetError();
    host.RunFrame();
    EXPECT_EQ(host.pointer().padDown, std::vector<platform::PadButton>{platform::PadButton::A});
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 0);
    // A goes up and Start goes down before the same frame, so padDown must list Start alone.
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_START, 1);
    host.RunFrame();
    EXPECT_EQ(host.pointer().padDown, std::vector<platform::PadButton>{platform::PadButton::Start});
    // Takes the device index, not the instance id; the index still fits because no device was
    // added or removed since the attach.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    host.RunFrame();
    EXPECT_EQ(input.controllers(), 0);
}

}  // namespace
