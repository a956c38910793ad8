#pragma once
// A small live scene for hazards and pick-ups: camera, game manager (run live), world driver,
// time manager, hero manager with the game's hero template, the power-up generator, and the
// game's hazard templates in a block chunk template. Hazards are copied from those templates.

#include <functional>

#include "game/flow/CameraFollow.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameWorld.h"
#include "game/flow/TimeManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroManager.h"
#include "game/hero/PowerupGenerator.h"
#include "game/level/BlockChunk.h"
#include "game/music/BeatDetection.h"
#include "platform/core/Host.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweener.h"
#include "scene/HazardTemplates.h"
#include "scene/HeroTemplates.h"
#include "scene/LevelTemplates.h"
#include "scene/PowerupTemplates.h"

namespace testing_support {

struct HazardFixture {
    platform::Host host;
    platform::GameObject* camera = nullptr;
    platform::GameObject* chunkTemplate = nullptr;
    platform::GameObject* chunk = nullptr;  // a plain parent standing in for a live chunk
    game::BlockChunk* pieces = nullptr;
    scene::HazardIds ids;
    game::GameManager* gm = nullptr;
    game::TimeManager* tm = nullptr;
    game::HeroManager* hm = nullptr;

    HazardFixture() {
        game::GameManager::ResetClassState();
        game::BlockChunk::ResetClassValues();
        game::BeatDetection::ResetClassState();
        host.trace().KeepInMemory(true);
        host.AddService<platform::PhysicsWorld>();
        host.AddService<platform::Tweener>();
        scene::InstallPhysics(host);
        platform::Scene& s = host.scene();
        s.CreateObject("layer_hero");
        s.CreateObject("layer_ticle");
        camera = &s.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        camera->AddComponent<platform::Camera>().orthographicSize = 320;
        camera->AddComponent<game::CameraFollow>();
        platform::GameObject& managers = s.CreateObject("GameManager");
        gm = &managers.AddComponent<game::GameManager>();
        managers.AddComponent<game::GameWorld>();
        tm = &managers.AddComponent<game::TimeManager>();
        platform::GameObject& hero = scene::BuildHeroTemplate(s);
        platform::GameObject& hmObj = s.CreateObject("HeroManager");
        hmObj.SetActive(false);  // configured before it places the first hero
        hm = &hmObj.AddComponent<game::HeroManager>();
        scene::ConfigureHeroManager(*hm, hero);
        hmObj.SetActive(true);
        scene::BuildPowerups(s);
        chunkTemplate = &s.CreateTemplate("BlockChunk");
        pieces = &chunkTemplate->AddComponent<game::BlockChunk>();
        ids = scene::AddHazardPieces(s, *pieces);
        chunk = &s.CreateObject("chunk");
        host.RunFrame();
        gm->flagEnabled = true;
        gm->flagReady = true;
        // The camera would follow the heroes; keep it put so the tests place things freely.
        camera->GetComponent<game::CameraFollow>()->SetEnabled(false);
    }
    ~HazardFixture() {
        game::GameManager::ResetClassState();
        game::BlockChunk::ResetClassValues();
        game::BeatDetection::ResetClassState();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // A copy of piece `id` at a world position, a child of the stand-in chunk.
    platform::GameObject& Make(int id, platform::Vec3 at) {
        platform::GameObject& t = *pieces->objects[static_cast<size_t>(id)];
        return platform::Instantiate(t, at, 0, &chunk->transform());
    }
    game::Hero& FirstHero() { return *hm->Heroes().front(); }
    void Freeze(float duration) { tm->SetEnemyTimeScale(0, duration); }
    int Count(const char* event) const {
        int n = 0;
        for (const auto& e : const_cast<platform::Host&>(host).trace().events())
            n += e["event"] == event ? 1 : 0;
        return n;
    }
};

}  // namespace testing_support
