#include "scene/art/Art.h"

#include <cmath>
#include <string>

#include "scene/art/ArtCache.h"

namespace scene {

namespace {
// 720 output pixels over the 640 visible world units.
constexpr float kDefaultDensity = 720.0f / 640.0f;

std::shared_ptr<platform::Sprite> Make(std::shared_ptr<platform::Texture> t, float worldHeight,
                                       platform::Vec2 pivot = {0.5f, 0.5f}) {
    return platform::Sprite::Create(t, t->height() / worldHeight, pivot);
}
}  // namespace

Art& Art::Instance() {
    static Art art;
    return art;
}

Art& Art::Get() {
    Art& art = Instance();
    if (art.pixelsPerUnit_ <= 0) art.Build(kDefaultDensity);
    return art;
}

// Drawn again only for a new density: every scene install (each test) would otherwise redraw it all.
void Art::Prepare(float pixelsPerUnit) {
    if (Instance().pixelsPerUnit_ == pixelsPerUnit) return;
    Instance().Build(pixelsPerUnit);
}

void Art::Build(float ppu) {
    if (!(ppu > 0)) ppu = kDefaultDensity;
    pixelsPerUnit_ = ppu;
    using namespace art;
    ArtCache::Open(ppu);
    // Each picture under a name and its pixel size: the cache file itself is of this density.
    auto key = [](const char* name, int w, int h = 0) {
        return std::string(name) + "/" + std::to_string(w) + "x" + std::to_string(h ? h : w);
    };
    const int ball = PixelsFor(kBall, ppu), cell = PixelsFor(kCell, ppu),
              particle = PixelsFor(kParticle, ppu);
    const int background = PixelsFor(kBackground, ppu), goal = PixelsFor(kGoalWidth, ppu);
    balls_.clear();
    for (auto& t : ArtCache::Get(key("balls", ball), [&] { return DrawBalls(ball); }))
        balls_.push_back(Make(t, kBall));
    block_ = Make(ArtCache::Get(key("block", cell), [&] { return DrawBlockTile(cell); }), kCell);
    auto spike = [&](const char* name, bool rare, bool ceiling) {
        return Make(ArtCache::Get(key(name, cell), [&] { return DrawSpike(cell, rare, ceiling); }), kCell);
    };
    floor_ = spike("floor", false, false);
    floorRare_ = spike("floor-rare", true, false);
    ceiling_ = spike("ceiling", false, true);
    ceilingRare_ = spike("ceiling-rare", true, true);
    particles_.clear();
    for (auto& t : ArtCache::Get(key("particles", particle), [&] { return DrawParticles(particle); }))
        particles_.push_back(Make(t, kParticle));
    goal_ = Make(ArtCache::Get(key("goal", goal, cell), [&] { return DrawGoalLine(goal, cell); }), kCell);
    background_ =
        Make(ArtCache::Get(key("background", background), [&] { return DrawBackgroundTile(background); }),
             kBackground);
    backgroundFringe_ = Make(
        ArtCache::Get(key("background-fringe", background), [&] { return DrawBackgroundFringe(background); }),
        kBackground);
    // Filtered (the default): emitters draw the glow at every size, and the background's
    // nebulae scale it ten times up, where nearest sampling shows blocks.
    glow_ = Make(ArtCache::Get(key("glow", particle), [&] { return DrawGlow(particle); }), kParticle);
    const int pathW = PixelsFor(16, ppu), pathH = PixelsFor(8, ppu);
    path_ = ArtCache::Get(key("path", pathW, pathH), [&] { return DrawPathDots(pathW, pathH); });
}

std::shared_ptr<platform::Sprite> Art::ball(int i) const {
    int n = ballCount();
    return balls_[static_cast<size_t>(((i % n) + n) % n)];
}

std::shared_ptr<platform::Sprite> Art::particle(int i) const {
    int n = particleCount();
    return particles_[static_cast<size_t>(((i % n) + n) % n)];
}

namespace art {
int PixelsFor(float worldSize, float ppu) {
    return std::max(4, static_cast<int>(std::lround(worldSize * ppu)));
}
}  // namespace art

}  // namespace scene
