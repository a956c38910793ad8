#include "scene/art/Art.h"

#include <cmath>

namespace scene {

namespace {
// 720 output pixels over the 640 visible world units.
constexpr float kDefaultDensity = 720.0f / 640.0f;

std::shared_ptr<platform::Sprite> Make(std::shared_ptr<platform::Texture> t, float worldHeight, platform::Vec2 pivot = {0.5f, 0.5f}) {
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
    balls_.clear();
    for (auto& t : DrawBalls(PixelsFor(kBall, ppu))) balls_.push_back(Make(t, kBall));
    block_ = Make(DrawBlockTile(PixelsFor(kCell, ppu)), kCell);
    int spike = PixelsFor(kCell, ppu);
    floor_ = Make(DrawSpike(spike, false, false), kCell);
    floorRare_ = Make(DrawSpike(spike, true, false), kCell);
    ceiling_ = Make(DrawSpike(spike, false, true), kCell);
    ceilingRare_ = Make(DrawSpike(spike, true, true), kCell);
    particles_.clear();
    for (auto& t : DrawParticles(PixelsFor(kParticle, ppu))) particles_.push_back(Make(t, kParticle));
    goal_ = Make(DrawGoalLine(PixelsFor(kGoalWidth, ppu), PixelsFor(kCell, ppu)), kCell);
    background_ = Make(DrawBackgroundTile(PixelsFor(kBackground, ppu)), kBackground);
    backgroundFringe_ = Make(DrawBackgroundFringe(PixelsFor(kBackground, ppu)), kBackground);
    // Filtered (the default): emitters draw the glow at every size, and the background's
    // nebulae scale it ten times up, where nearest sampling shows blocks.
    glow_ = Make(DrawGlow(PixelsFor(kParticle, ppu)), kParticle);
    path_ = DrawPathDots(PixelsFor(16, ppu), PixelsFor(8, ppu));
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
int PixelsFor(float worldSize, float ppu) { return std::max(4, static_cast<int>(std::lround(worldSize * ppu))); }
}  // namespace art

}  // namespace scene
