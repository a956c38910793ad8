#include "scene/LevelArt.h"

namespace scene {

const LevelArt& Art() {
    static const LevelArt art = [] {
        LevelArt a;
        a.backdropColors = {platform::Color::Hex(0x1b1f3b), platform::Color::Hex(0x2a1840),
                            platform::Color::Hex(0x10323a)};
        a.shapeColors = {platform::Color::Hex(0x3a2f6b, 0.5f), platform::Color::Hex(0x6b2f5a, 0.5f),
                         platform::Color::Hex(0x2f6b66, 0.5f)};
        return a;
    }();
    return art;
}

}  // namespace scene
