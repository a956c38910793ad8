#pragma once
// The laser turrets' scene data: the single turret facing up and facing down, the
// four-barrelled turret, the bullet and its hit flash.

#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Host;
class Scene;
}  // namespace platform

namespace scene {

struct LaserPieces {
    int turretUp = -1, turretDown = -1, multiTurret = -1;  // piece ids in the chunk's objects
    platform::GameObject* hitFlash = nullptr;              // the LaserBulletHit template
};

// Makes the templates and appends the three turrets to `objects`; each turret's Props id is
// its index there.
LaserPieces BuildLaserPieces(platform::Scene& s, std::vector<platform::Ref<platform::GameObject>>& objects);

}  // namespace scene
