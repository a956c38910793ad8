// The level as a player sees it, checked on screenshots: where the opening stretch meets the
// first generated chunk, and a wide window filled to its right edge. TICLES_PICTURES=DIR keeps
// the frames as PNGs for looking at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "bot/AutoplayBot.h"
#include "game/flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/GameScene.h"
#include "scene/art/Art.h"

namespace {

using platform::Color32;
using platform::Image;

// The game with the bot playing, drawn at `width` x `height`.
struct Game {
    platform::Host host;
    bot::AutoplayBot bot;
    platform::Renderer* renderer = nullptr;

    Game(int width, int height) : host(Config()) {
        auto& input = host.AddService<platform::ScriptedInput>();
        scene::Setup setup;
        setup.headless = true;
        setup.autoplay = true;
        scene::Install(host, setup);
        renderer = host.GetService<platform::Renderer>();
        renderer->Resize(width, height);
        scene::Art::Prepare(static_cast<float>(height) / 640.0f);
        bot.Attach(input);
        host.scene().LoadScene(scene::kGameSceneIndex);
    }
    static platform::HostConfig Config() {
        platform::HostConfig c;
        c.seed = 7;
        return c;
    }
    Image Draw(const std::string& name) {
        renderer->DrawScene(host.scene());
        Image img = renderer->ReadPixels();
        if (const char* dir = std::getenv("TICLES_PICTURES"))
            img.SavePng(std::string(dir) + "/" + name + ".png");
        return img;
    }
};

int Difference(const Image& img, int x0, int y0, int x1, int y1, int w, int h) {
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color32 a = img.At(x0 + x, y0 + y), b = img.At(x1 + x, y1 + y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    return worst;
}

TEST(LevelPictureTest, OpeningEndsOnAWholeBlockWhereTheFirstChunkBegins) {
    Game game(1280, 720);
    // Until the run is live, so that no screen covers the level.
    for (int i = 0; i < 600 && !(game::GameManager::instance() && game::GameManager::instance()->running());
         ++i)
        game.host.RunFrame();
    // Where the first generated chunk puts its first floor block: a block tile of one cell
    // with its left edge at x = 1440 on the floor row.
    platform::GameObject& probe = game.host.scene().CreateObject("probe");
    probe.transform().SetLocalPosition({1440 + 32, 20 - 320 + 32, 0});
    auto& sr = probe.AddComponent<platform::SpriteRenderer>();
    sr.sprite = scene::Art::Get().blockTile();
    sr.sortingLayerName = "Blocks";
    platform::Camera* cam = platform::Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->transform().SetPosition({1440, 20, cam->transform().position().z});
    Image img = game.Draw("opening-meets-chunk");
    // 64 units are 72 pixels; world x = 1440 is the middle column, the floor row's top is
    // 360 + (320 - 64) * 1.125 = 648.
    const int mid = 640, cell = 72, top = 648;
    // The opening's last cell looks exactly like the chunk's first block beside it (and a
    // block is there: the cell differs from the row above it, which is open space).
    EXPECT_EQ(Difference(img, mid - cell, top, mid, top, cell, cell - 2), 0);
    EXPECT_GT(Difference(img, mid - cell, top, mid - cell, top - cell, cell, cell - 2), 50);
}

TEST(LevelPictureTest, BackgroundChunksMeetWithoutAHardSeam) {
    // Wide, so that a whole tile of each chunk shows on either side of the soft edge.
    Game game(2560, 720);
    // Until the world driver has laid background chunk 1 beside the opening's chunk 0 (their
    // border is at x = 960).
    auto backdrops = [&] {
        std::vector<platform::SpriteRenderer*> out;
        for (auto* sr : game.host.scene().FindAll<platform::SpriteRenderer>())
            if (sr->gameObject().name() == "backdrop") out.push_back(sr);
        return out;
    };
    for (int i = 0; i < 60 * 20 && backdrops().size() < 2; ++i) game.host.RunFrame();
    auto both = backdrops();
    ASSERT_GE(both.size(), 2u);
    // Each soft edge wears its own backdrop's colour. Then two different colours, the case
    // that showed the seam.
    const platform::Color tints[] = {platform::Color::Hex(0x8f86c9), platform::Color::Hex(0xc986b5)};
    for (int i = 0; i < 2; ++i) {
        auto sprites =
            both[static_cast<size_t>(i)]->gameObject().GetComponentsInChildren<platform::SpriteRenderer>();
        ASSERT_EQ(sprites.size(), 2u);
        EXPECT_EQ(Color32::From(sprites[1]->color), Color32::From(sprites[0]->color));
        for (auto* sr : sprites) sr->color = tints[i];
    }
    // The backdrops alone (their soft edges included), with the border in the middle column.
    for (auto* d : game.host.scene().FindAll<platform::Drawable>()) {
        const std::string& n = d->gameObject().name();
        if (n != "backdrop" && n != "backdrop_fringe") d->SetEnabled(false);
    }
    platform::Camera* cam = platform::Camera::main();
    cam->transform().SetPosition({960, 0, cam->transform().position().z});
    Image img = game.Draw("background-seam");
    // The tile repeats every 384 units (432 pixels): columns 432 pixels apart show the same
    // spot of it and differ by colour alone. Chunk 0 alone shows left of the soft edge (screen
    // x below 848, world 576), chunk 1 alone right of the border (x from 1280, world 960).
    // How far a column's colour has gone from chunk 0's towards chunk 1's: its red, summed
    // over the rows, against the same spot of the tile one tile to the left and to the right.
    auto red = [&](int x) {
        long sum = 0;
        for (int y = 0; y < img.height; ++y) sum += img.At(x, y).r;
        return static_cast<double>(sum);
    };
    auto blend = [&](int x) { return (red(x) - red(x - 432)) / (red(x + 432) - red(x - 432)); };
    ASSERT_GT(std::fabs(red(1280 + 100) - red(1280 + 100 - 864)),
              2.0 * img.height);             // the colours differ on screen
    EXPECT_LT(std::fabs(blend(850)), 0.05);  // the soft edge starts from chunk 0's colour
    EXPECT_GT(blend(1279), 0.95);            // and reaches chunk 1's at the border
    for (int x = 850; x + 8 < 1280; x += 8) EXPECT_LT(std::fabs(blend(x + 8) - blend(x)), 0.1) << x;
}

// The rightmost column of the frame shows level, not the clear colour, on every row.
int EmptyRowsAtRightEdge(const Image& img, Color32 clear) {
    int empty = 0;
    for (int y = 0; y < img.height; ++y) empty += img.At(img.width - 1, y) == clear;
    return empty;
}

TEST(LevelPictureTest, WideWindowShowsTheLevelToItsRightEdge) {
    // 32:9, about the widest monitor made.
    Game game(2560, 720);
    platform::Camera* cam = platform::Camera::main();
    ASSERT_NE(cam, nullptr);
    const Color32 clear = Color32::From(cam->backgroundColor);
    for (int frame = 0; frame < 60 * 30; ++frame) {
        game.host.RunFrame();
        if (frame % 120 != 0) continue;
        Image img = game.Draw("wide-" + std::to_string(frame));
        ASSERT_EQ(EmptyRowsAtRightEdge(img, clear), 0) << "frame " << frame;
    }
}

}  // namespace
