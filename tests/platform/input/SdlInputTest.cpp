// The window input service, fed with synthetic SDL events (SDL's dummy video driver).

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/Host.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"

namespace {

using platform::Host;

struct SdlInputTest : ::testing::Test {
    Host host;
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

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
    host.RunFrame();
    EXPECT_FALSE(host.pointer().pressed);
    EXPECT_TRUE(host.pointer().held);
    Mouse(SDL_MOUSEBUTTONUP, 300, 200);
    host.RunFrame();
    EXPECT_FALSE(host.pointer().held);
    EXPECT_TRUE(host.pointer().released);
}

TEST_F(SdlInputTest, SpaceIsAPressButKeyRepeatIsNot) {
    host.AddService<platform::SdlInput>();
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
    host.RunFrame();
    EXPECT_FALSE(host.quitRequested());
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    host.RunFrame();
    EXPECT_TRUE(host.quitRequested());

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
    scripted.PressAt(1);
    host.RunFrame();
    EXPECT_FALSE(host.pointer().pressed);
    host.RunFrame();
    EXPECT_TRUE(host.pointer().pressed);
    host.RunFrame();
    EXPECT_FALSE(host.pointer().held);
}

}  // namespace
