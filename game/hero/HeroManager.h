#pragma once
// Owns the live heroes: places the first hero of a run and the hero of a continue, grows and
// splits heroes as they collect particles, applies shield, magnet and skin to all of them,
// tells the camera which hero to follow, and ends the run when the last hero is gone.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {
class AudioClip;
}

namespace game {

class Hero;

class HeroManager : public platform::ComponentT<HeroManager> {
public:
    // A pending spawn of GrowAll.
    struct HeroData {
        platform::Vec2 p;
        float g;
        platform::Vec2 v;
        float speed;
        HeroData(platform::Vec2 p_, float g_, platform::Vec2 v_, float speed_) : p(p_), g(g_), v(v_), speed(speed_) {}
    };

    static inline platform::Ref<HeroManager> _instance;
    static HeroManager* instance();

    // --- Settings (scene) ---
    platform::Ref<platform::GameObject> hero;  // template of every hero
    std::shared_ptr<platform::AudioClip> sound_split;
    std::shared_ptr<platform::AudioClip> sound_hop;

    // --- State ---
    float lastSpeed = 0;  // cap of the hero that last split; given to FirstSpawn heroes (0: template's)
    platform::Ref<platform::GameObject> layerHero;
    std::vector<platform::Ref<Hero>> arrHero;  // live heroes, in order of creation

    // --- Hooks ---
    void Awake() override;
    void Update() override;
    void OnMessage(std::string_view name) override;

    // --- Operations ---
    void FirstSpawn(bool isInmune);
    platform::GameObject* GetPlayer();
    void OnDie(Hero& o);
    void Morphosis();
    void GrowOne(float gd, Hero& h);
    void GrowAll(float gd);
    void ShieldAll();
    void MagnetAll(float dur);

    // Live heroes (the list without entries whose object is gone).
    std::vector<Hero*> Heroes() const;

private:
    Hero* Spawn(platform::Vec3 p, float g, platform::Vec3 v, float speed, bool freeze);
    void MagnetDown();
    static platform::Vec2 SplitDirection();
};

}  // namespace game
