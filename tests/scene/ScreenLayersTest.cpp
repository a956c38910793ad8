// Controls added to a screen after it was built draw with that screen: the title's DAILY and
// BOARD stay under Settings, which opens over the title (they once drew on top of it).
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/ui/UiImage.h"
#include "scene/GameScene.h"

namespace {

platform::GameObject* Named(platform::GameObject& o, const std::string& name) {
    if (o.name() == name) return &o;
    for (platform::Transform* c : o.transform().children())
        if (platform::GameObject* found = Named(c->gameObject(), name)) return found;
    return nullptr;
}

int Order(platform::GameObject& canvas, const std::string& name) {
    platform::GameObject* o = Named(canvas, name);
    EXPECT_NE(o, nullptr) << name;
    const auto* image = o ? o->GetComponentInChildren<platform::UiImage>(true) : nullptr;
    EXPECT_NE(image, nullptr) << name;
    return image ? image->sortingOrder : 0;
}

TEST(ScreenLayers, WhatTheDailyRunAddsDrawsWithItsScreen) {
    platform::Host host;
    scene::Setup setup;
    scene::Install(host, setup);
    host.scene().LoadScene(scene::kGameSceneIndex);
    platform::GameObject* canvas = host.scene().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    const int title = Order(*canvas, "btnPortadaPlay");
    const int settings = Order(*canvas, "settings-panel");
    ASSERT_LT(title, settings);
    EXPECT_EQ(Order(*canvas, "btn-portada-daily"), title);
    EXPECT_EQ(Order(*canvas, "btn-portada-board"), title);
    EXPECT_EQ(Order(*canvas, "btn-settings-daily"), settings);
}

}  // namespace
