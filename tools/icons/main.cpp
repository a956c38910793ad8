// ticles-icons: draws the desktop icons from the game's own ball art (the first skin, the one
// a new player sees) at each size the hicolor theme wants, as OUTDIR/<N>x<N>/apps/ticles.png.
// The build runs it; the install copies the folders into share/icons/hicolor.
//
//   ticles-icons OUTDIR [SIZE...]   (default 16 22 24 32 48 64 128 256 512)

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "scene/art/Art.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ticles-icons OUTDIR [SIZE...]\n");
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        std::string text = argv[i];
        int n = 0;
        auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (err != std::errc() || end != text.data() + text.size() || n < 16 || n > 1024) {
            std::fprintf(stderr, "ticles-icons: size '%s' is not a number from 16 to 1024\n", argv[i]);
            return 2;
        }
        sizes.push_back(n);
    }
    if (sizes.empty()) sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};

    const std::filesystem::path out = argv[1];
    for (int n : sizes) {
        // Drawn at the icon's own size, not scaled down: the art's one-pixel edges stay sharp.
        auto balls = scene::art::DrawBalls(n);
        if (balls.empty()) {
            std::fprintf(stderr, "ticles-icons: the ball art drew nothing\n");
            return 1;
        }
        const platform::Texture& ball = *balls.front();
        platform::Image image;
        image.width = ball.width();
        image.height = ball.height();
        image.pixels = ball.pixels();
        std::filesystem::path dir = out / (std::to_string(n) + "x" + std::to_string(n)) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !image.SavePng((dir / "ticles.png").string())) {
            std::fprintf(stderr, "ticles-icons: cannot write %s\n", (dir / "ticles.png").c_str());
            return 1;
        }
    }
    return 0;
}
