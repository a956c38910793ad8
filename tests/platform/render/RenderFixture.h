#pragma once
// A host with an offscreen renderer and a main camera at the origin, for reading pixels back.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace render_test {

using namespace platform;

// A texture of solid colours, one per column band: bands[i] fills columns [i*w/n, (i+1)*w/n).
inline std::shared_ptr<Texture> Bands(std::initializer_list<Color32> bands, int width = 8, int height = 8) {
    auto t = Texture::Create(width, height);
    t->filterMode = FilterMode::Point;
    int n = static_cast<int>(bands.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) t->mutablePixels()[y * width + x] = bands.begin()[x * n / width];
    t->Apply();
    return t;
}

inline std::shared_ptr<Texture> Solid(Color32 c) { return Bands({c}, 4, 4); }

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

struct RenderFixture : ::testing::Test {
    Host host;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        RendererSettings s;
        s.width = 1280;
        s.height = 720;
        renderer = &host.AddService<Renderer>(s);
        GameObject& cam = host.scene().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetLocalPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        camera->orthographicSize = 320;
        camera->backgroundColor = Color::black();
    }

    // A sprite of `worldSize` units made of `texture`, at `pos`.
    SpriteRenderer& AddSprite(std::shared_ptr<Texture> texture, Vec2 pos, float worldSize,
                              std::string layer = "Default", int order = 0) {
        GameObject& o = host.scene().CreateObject("sprite");
        o.transform().SetLocalPosition(pos);
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.sprite = Sprite::Create(texture, texture->width() / worldSize);
        sr.sortingLayerName = std::move(layer);
        sr.sortingOrder = order;
        return sr;
    }

    Image Frame() {
        renderer->DrawScene(host.scene());
        return renderer->ReadPixels();
    }

    // Runs of identical colour along row y from x0 to x1 (exclusive), as (colour, length).
    static std::vector<std::pair<Color32, int>> Runs(const Image& img, int y, int x0, int x1) {
        std::vector<std::pair<Color32, int>> runs;
        for (int x = x0; x < x1; ++x) {
            Color32 c = img.At(x, y);
            if (!runs.empty() && runs.back().first == c)
                ++runs.back().second;
            else
                runs.push_back({c, 1});
        }
        return runs;
    }
    static int CountRuns(const std::vector<std::pair<Color32, int>>& runs, Color32 c) {
        int n = 0;
        for (auto& r : runs) n += r.first == c;
        return n;
    }
};

}  // namespace render_test
