#pragma once
// The game's pictures, drawn in code at start-up (the repository holds no image files).
// Each texture is drawn at the output's pixel density, so sprites map about one texel to
// one pixel at any window height and stay sharp; world sizes never change with density.

#include <memory>
#include <vector>

#include "platform/render/Sprite.h"

namespace scene {

class Art {
public:
    // World sizes the pictures are drawn for.
    static constexpr float kCell = 64;        // a block cell, a spike cell
    static constexpr float kBall = 68;        // a hero's diameter
    static constexpr float kParticle = 32;    // a ticle, glow included (36 pixels at 720p: one texel each)
    static constexpr float kBackground = 384; // one background tile: six cells, a fifth of a background chunk
    static constexpr float kGoalWidth = 24;   // goal line tile: kGoalWidth x kCell, repeats upward

    // The registry; drawn on first use at 1280 x 720 density unless Prepare ran before.
    static Art& Get();
    // (Re)draws everything at `pixelsPerUnit` output pixels per world unit.
    static void Prepare(float pixelsPerUnit);
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    int ballCount() const { return static_cast<int>(balls_.size()); }
    // Skin `i` (wraps around, so any index is valid).
    std::shared_ptr<platform::Sprite> ball(int i) const;
    std::shared_ptr<platform::Sprite> blockTile() const { return block_; }
    std::shared_ptr<platform::Sprite> floorSpike(bool rare = false) const { return rare ? floorRare_ : floor_; }
    std::shared_ptr<platform::Sprite> ceilingSpike(bool rare = false) const { return rare ? ceilingRare_ : ceiling_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::shared_ptr<platform::Sprite> particle(int i) const;
    std::shared_ptr<platform::Sprite> goalLine() const { return goal_; }
    std::shared_ptr<platform::Sprite> backgroundTile() const { return background_; }
    // The background tile fading in from transparent at its left edge to opaque at its right:
    // laid over the end of the chunk before, it blends the two chunks' colours.
    std::shared_ptr<platform::Sprite> backgroundFringe() const { return backgroundFringe_; }
    // A white soft dot for emitters and flashes to tint.
    std::shared_ptr<platform::Sprite> glow() const { return glow_; }
    // A dotted strip for drawn paths: one dot per repeat.
    std::shared_ptr<platform::Texture> pathTexture() const { return path_; }

private:
    static Art& Instance();
    void Build(float pixelsPerUnit);
    float pixelsPerUnit_ = 0;
    std::vector<std::shared_ptr<platform::Sprite>> balls_, particles_;
    std::shared_ptr<platform::Sprite> block_, floor_, floorRare_, ceiling_, ceilingRare_, goal_, background_, glow_;
    std::shared_ptr<platform::Sprite> backgroundFringe_;
    std::shared_ptr<platform::Texture> path_;
};

namespace art {
// Texture side in pixels for `worldSize` units at `ppu` (at least 4).
int PixelsFor(float worldSize, float ppu);
std::vector<std::shared_ptr<platform::Texture>> DrawBalls(int sizePx);
std::shared_ptr<platform::Texture> DrawBlockTile(int sizePx);
std::shared_ptr<platform::Texture> DrawSpike(int sizePx, bool rare, bool ceiling);
std::vector<std::shared_ptr<platform::Texture>> DrawParticles(int sizePx);
std::shared_ptr<platform::Texture> DrawGoalLine(int widthPx, int heightPx);
std::shared_ptr<platform::Texture> DrawBackgroundTile(int sizePx);
std::shared_ptr<platform::Texture> DrawBackgroundFringe(int sizePx);
std::shared_ptr<platform::Texture> DrawGlow(int sizePx);
std::shared_ptr<platform::Texture> DrawPathDots(int widthPx, int heightPx);
}  // namespace art

}  // namespace scene
