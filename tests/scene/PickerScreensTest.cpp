// The picker panels at the window shapes the game supports: every control on the screen, and
// pictures to look at when TICLES_SHOTS_DIR names a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/frontend/GuiManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiRect.h"
#include "scene/GameScene.h"

namespace {

// The generated song set of this build, for this test only (the other tests of this program
// play without it).
struct SongSetOfThisBuild {
    bool had = std::getenv("TICLES_DATA_DIR") != nullptr;
    SongSetOfThisBuild() {
        if (!had) setenv("TICLES_DATA_DIR", TICLES_BINARY_DIR, 1);
    }
    ~SongSetOfThisBuild() {
        if (!had) unsetenv("TICLES_DATA_DIR");
    }
};

// Every rectangle of the panel outside its scrolling list (the rows scroll off on purpose).
void ExpectInside(const platform::GameObject& o, int w, int h, const std::string& shape) {
    if (o.name().find("-scroll") != std::string::npos) return;
    if (const auto* r = o.GetComponent<platform::UiRect>()) {
        platform::ScreenRect s = r->Resolve(w, h);
        EXPECT_GE(s.x, -0.5f) << o.name() << " at " << shape;
        EXPECT_GE(s.y, -0.5f) << o.name() << " at " << shape;
        EXPECT_LE(s.x + s.w, w + 0.5f) << o.name() << " at " << shape;
        EXPECT_LE(s.y + s.h, h + 0.5f) << o.name() << " at " << shape;
    }
    for (platform::Transform* c : o.transform().children()) ExpectInside(c->gameObject(), w, h, shape);
}

TEST(PickerScreens, FitEveryWindowShape) {
    struct Shape {
        int w, h;
        const char* name;
    };
    SongSetOfThisBuild songs;
    const char* dir = std::getenv("TICLES_SHOTS_DIR");
    for (Shape shape : {Shape{1280, 720, "16x9"}, Shape{720, 1280, "tall"}, Shape{1920, 720, "wide"}}) {
        platform::Host host;
        host.AddService<platform::ScriptedInput>();
        scene::Install(host, scene::Setup{});
        auto* renderer = host.GetService<platform::Renderer>();
        renderer->Resize(shape.w, shape.h);
        host.scene().LoadScene(scene::kGameSceneIndex);
        for (int i = 0; i < 3; ++i) host.RunFrame();
        struct Panel {
            const char *name, *open, *close;
        };
        for (Panel panel : {Panel{"GUISongs", "btn-go-songs", "btn-panel-songs-close"},
                            Panel{"GUISkins", "btn-go-skins", "btn-panel-skins-close"}}) {
            game::GuiManager::instance()->OnButtonClick(panel.open);
            for (int i = 0; i < 25; ++i) host.RunFrame();  // the panel has slid in
            platform::GameObject* o = platform::FindObject(panel.name);
            ASSERT_NE(o, nullptr);
            ExpectInside(*o, shape.w, shape.h, shape.name);
            if (dir && *dir) {
                renderer->DrawScene(host.scene());
                renderer->ReadPixels().SavePng(std::string(dir) + "/" + panel.name + "-" + shape.name +
                                               ".png");
            }
            game::GuiManager::instance()->OnButtonClick(panel.close);
            for (int i = 0; i < 20; ++i) host.RunFrame();
        }
    }
}

}  // namespace
