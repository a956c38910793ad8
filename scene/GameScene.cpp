/*
 * Sets up a host to run the game and describes how its main scene is put together. Install resets
 * the class-wide values, adds the services in the order that input and drawing need, and registers
 * the scene builders and the state sections. BuildGameScene then creates the layers, camera,
 * screens, managers and level contents, and later steps find some of the earlier objects by name.
 * Handlers and state sections look up their managers at each call, so they cope with a scene that
 * has none. SetScreenshot and Summary act on a host that has been through Install.
 */
#include "scene/GameScene.h"

#include "game/flow/CameraFit.h"
#include "game/flow/CameraFollow.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameWorld.h"
#include "game/flow/ObjectPool.h"
#include "game/flow/TimeManager.h"
#include "game/frontend/GuiManager.h"
#include "game/frontend/InputControl.h"
#include "game/frontend/SongsManager.h"
#include "game/frontend/TutorialHints.h"
#include "game/frontend/UiManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroManager.h"
#include "game/level/BlockChunk.h"
#include "game/level/GoalLine.h"
#include "game/music/SoundManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/input/KeyInput.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayers.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "scene/AdsObjects.h"
#include "scene/Catalogues.h"
#include "scene/EffectTemplates.h"
#include "scene/HazardTemplates.h"
#include "scene/HeroTemplates.h"
#include "scene/LevelTemplates.h"
#include "scene/MusicObjects.h"
#include "scene/PowerupTemplates.h"
#include "scene/Screens.h"
#include "scene/Showcase.h"
#include "scene/SongSet.h"
#include "scene/art/Art.h"

namespace scene {

namespace {

using platform::GameObject;
using platform::Scene;

// Objects that live for the whole process: made on the first load, kept by their singletons.
void BuildPersistent(Scene& s) {
    BuildSoundManager(s);
    BuildCatalogues(s);
    BuildAdsManager(s);
}

// The names are what other code holds on to: BuildEffects, for one, finds FollowBlock by name and
// hangs its arrows from it, so the object must be there before the effects are built.
void BuildLayers(Scene& s) {
    for (const char* name : {"layer_background", "layer_blocks", "layer_ticle", "layer_hero"}) s.CreateObject(name);
    s.CreateObject("FollowBlock");
}

void BuildCamera(Scene& s) {
    GameObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetLocalPosition({0, 0, -10});
    auto& camera = cam.AddComponent<platform::Camera>();
    camera.orthographicSize = 320;  // half of the 640-unit band the game shows (CameraFit sets it again)
    cam.AddComponent<game::CameraFit>();
    cam.AddComponent<game::CameraFollow>();
}


// Both chunk templates are still empty when GameWorld gets its references. BuildLevelAndHeroes
// fills the same two objects afterwards, so the world must refer to them and not to copies.
void BuildManagers(Scene& s, GameObject& blockChunk, GameObject& backgroundChunk) {
    GameObject& managers = s.CreateObject("GameManager");
    managers.AddComponent<game::GameManager>().soundContinue = Sound("continue");
    auto& world = managers.AddComponent<game::GameWorld>();
    world.blockChunk.Reset(&blockChunk);
    world.backgroundChunk.Reset(&backgroundChunk);
    managers.AddComponent<game::TimeManager>();
    ConfigureGuiManager(managers.AddComponent<game::GuiManager>());
    managers.AddComponent<game::HeroManager>();

    GameObject& pool = s.CreateObject("ObjectPool");
    pool.AddComponent<game::ObjectPool>();
}

// --- Level and heroes: chunk contents, pieces, collectible stream, hero template ---
void BuildLevelAndHeroes(Scene& s, GameObject& blockChunk, GameObject& backgroundChunk) {
    // These names must match the ones given in BuildManagers. If either is not found, the level or
    // the hero manager's setup is skipped with no message from here.
    GameObject* pool = s.Find("ObjectPool");
    GameObject* managers = s.Find("GameManager");
    if (pool) BuildLevel(s, {&blockChunk, &backgroundChunk}, *pool);
    BuildPowerups(s);
    GameObject& hero = BuildHeroTemplate(s);
    if (game::HeroManager* hm = managers ? managers->GetComponent<game::HeroManager>() : nullptr)
        ConfigureHeroManager(*hm, hero);
}

// The order of the steps matters. BuildLevelAndHeroes finds the ObjectPool and GameManager objects
// that BuildManagers makes, and BuildRunMarks looks on the Canvas for the progress that takes its
// flag, so it stays behind the screens.
void BuildGameScene(Scene& s) {
    BuildPersistent(s);
    BuildLayers(s);
    BuildCamera(s);
    BuildScreens(s);
    BuildSoundVisualizer(s);
    // Created at this level because two steps need the same objects: one refers GameWorld to them,
    // the other gives them their contents.
    GameObject& blockChunk = s.CreateTemplate("BlockChunk");
    GameObject& backgroundChunk = s.CreateTemplate("BackgroundChunk");
    BuildManagers(s, blockChunk, backgroundChunk);
    BuildLevelAndHeroes(s, blockChunk, backgroundChunk);
    BuildRunMarks(s);
}

// Each function fetches its manager when it is called and keeps no pointer, so a section outlives
// the objects of any one scene. Where the manager is absent the section is a JSON null, which a
// reader has to tell apart from an object with its fields.
void InstallStateSections(platform::Host& host) {
    host.SetStateSection("game", [] {
        game::GameManager* gm = game::GameManager::instance();
        if (!gm) return nlohmann::json();
        return nlohmann::json{{"state", gm->state()},          {"score", gm->score},
                              {"best", gm->best},              {"coins", gm->coins},
                              {"lives", gm->lives},            {"isnewscore", gm->isnewscore},
                              {"flagEnabled", gm->flagEnabled}, {"flagReady", gm->flagReady},
                              {"flagContinue", gm->flagContinue}, {"running", gm->running()}};
    });
    host.SetStateSection("world", [] {
        game::GameWorld* w = game::GameWorld::instance();
        if (!w) return nlohmann::json();
        return nlohmann::json{{"iChunk", w->iChunk}, {"iBack", w->iBack}};
    });
    host.SetStateSection("camera", [] {
        game::CameraFollow* f = game::CameraFollow::instance();
        platform::Transform* t = game::CameraFollow::MainCameraTransform();
        // The position comes from the camera's transform, the extents and the bound from the
        // follower, so the section is null unless both exist.
        if (!f || !t) return nlohmann::json();
        return nlohmann::json{{"x", t->position().x},
                              {"y", t->position().y},
                              {"camHorzExtent", f->camHorzExtent()},
                              {"camVertExtent", f->camVertExtent()},
                              {"leftBound", f->leftBound}};
    });
    host.SetStateSection("gui", [] {
        game::GuiManager* gui = game::GuiManager::instance();
        // The show flags are class-wide and could be read without a manager, but `isReady`,
        // `screen` and `visible` need the instance, so the whole section depends on it.
        if (!gui) return nlohmann::json();
        using G = game::GuiManager;
        return nlohmann::json{{"isPortadaShow", G::isPortadaShow},
                              {"isGameOverShow", G::isGameOverShow},
                              {"isPauseShow", G::isPauseShow},
                              {"isPreloadShow", G::isPreloadShow},
                              {"isInfoShow", G::isInfoShow},
                              {"isContinueShow", G::isContinueShow},
                              {"isSettingsShow", G::isSettingsShow},
                              {"mouseOnSound", G::mouseOnSound},
                              {"sharingIsCaring", G::sharingIsCaring},
                              {"flagHint", G::flagHint},
                              {"isReady", gui->isReady},
                              {"screen", gui->screen()},
                              {"visible", gui->VisibleScreens()}};
    });
    host.SetStateSection("enemyTimeScale", [] {
        // This section is a bare number and not an object like the others.
        game::TimeManager* t = game::TimeManager::instance();
        return t ? nlohmann::json(t->enemyTimeScale()) : nlohmann::json();
    });
}

}  // namespace

// Class-wide values start as in a fresh process, so that two runs in one process (tests) match.
void ResetClassState() {
    game::GameManager::ResetClassState();
    game::GuiManager::ResetClassState();
    // InputControl's values are set one by one, as is GoalLine's mark below. A new class-wide
    // value in either has to be added here, or it carries over into the next game of the process.
    game::InputControl::_instance.Reset();
    game::InputControl::windowApplied = false;
    game::BlockChunk::ResetClassValues();
    game::GoalLine::LAST_MARK = 0;
    game::Hero::ResetTraceIds();
    ResetMusicClassState();
}

void Install(platform::Host& host, const Setup& setup) {
    // Goes first, so that nothing below starts from what an earlier game in the process left
    // behind.
    ResetClassState();
    // Assigned at every Install, so the value of an earlier game is overwritten here and not in
    // ResetClassState.
    game::TutorialHints::botPlays = setup.autoplay;
    // Listed from back to front: the hints on Default stay behind the hazards on Items, and the
    // marks on Effects come out over the heroes.
    platform::SortingLayers::Set({"Background", "Default", "Blocks", "Items", "Hero", "Effects", "UI"});
    platform::RendererSettings render;
    // Headless turns off both the window and the drawing of every frame; a picture is then asked
    // for by frame number, as SetScreenshot does.
    render.window = !setup.headless;
    render.drawEveryFrame = !setup.headless;
    render.width = setup.width;
    render.height = setup.height;
    render.fontPath = FontFile();
    render.mode = setup.renderer;
    auto& renderer = host.AddService<platform::Renderer>(render);
    // The renderer is asked, not the setup: `headless` being false is only the wish for a window,
    // and window input needs a real one.
    if (renderer.hasWindow()) host.AddService<platform::SdlInput>();
    // A replay records (or plays) the keys before the game reads them.
    if (setup.addInput) setup.addInput(host);
    // Keys and pad buttons reach the game before the UI hit-tests the pointer: a key's touch is
    // then a touch like any other.
    host.AddService<platform::KeyInput>().SetHandler([](platform::Host& h, platform::KeyInput& keys) {
        // Looked up at each call, as the control belongs to the loaded scene. The result tells
        // whether a control was there, not whether it had a use for the keys.
        game::InputControl* input = game::InputControl::instance();
        if (input) input->OnFrameInput(h, keys);
        return input != nullptr;
    });
    // Textures at the output's density: one texel per pixel for the visible 640-unit band. Before
    // the ad network, whose cards are drawn through the same art cache.
    Art::Prepare(static_cast<float>(renderer.height()) / 640.0f);
    InstallAdNetwork(host, setup.ads);
    // Every control reports to the scene's UI relay.
    auto& ui = host.AddService<platform::UiInput>();
    // The relay is searched for at each event because it changes with the scene. In a scene
    // without one the event is dropped.
    ui.SetHandler([](platform::ButtonEvent e, const std::string& id) {
        game::UiManager* relay = platform::FindFirstObjectOfType<game::UiManager>();
        if (!relay) return;
        switch (e) {
            case platform::ButtonEvent::Click: relay->OnButtonClick(id); break;
            case platform::ButtonEvent::Enter: relay->OnButtonEnter(id); break;
            case platform::ButtonEvent::Exit: relay->OnButtonExit(id); break;
        }
    });
    host.AddService<platform::Tweener>();
    host.AddService<platform::PhysicsWorld>();
    platform::AudioEngineConfig audio;
    audio.headless = setup.headless;
    audio.simulatedDevice = setup.simulatedAudioDevice;
    auto& engine = host.AddService<platform::AudioEngine>(audio);
    // A folder named in the setup is added ahead of the default one; with an empty name the
    // default is the only folder added here.
    if (!setup.musicDir.empty()) engine.library().AddFolder(setup.musicDir, true);
    engine.library().AddFolder(platform::AudioLibrary::DefaultFolder(), false);

    // Only the builders are handed over here; building waits for a scene to be loaded, and by then
    // the services added above are in place.
    host.scene().Register(kGameSceneIndex, "Game", BuildGameScene);
    host.scene().Register(kShowcaseSceneIndex, "Showcase", BuildShowcaseScene);
    // Install adds no ScriptedInput itself, so this applies only to a host that was given one
    // before this point.
    if (auto* input = host.GetService<platform::ScriptedInput>()) {
        // Scripted clicks land as a pointer's would: on a control that is on screen, or on the
        // ad that covers the screen.
        input->SetClickHandler([&host](const std::string& id) {
            // The ad is offered the id first. When it takes the click, the click must end here, or
            // it would also press a control under the ad. UiInput was added above, so its lookup
            // is not tested.
            if (RouteAdClick(host, id)) return;
            host.GetService<platform::UiInput>()->ClickById(host, id);
        });
    }
    InstallStateSections(host);
    InstallPhysics(host);
    InstallLevelState(host);
    InstallHeroState(host);
    InstallHazardState(host);
    InstallPowerupState(host);
    InstallMusicStateSections(host);
    InstallCatalogueState(host);
    InstallAdsStateSection(host);
}

// Call it after Install, which adds the renderer. Without one the request is logged and dropped,
// and the run goes on without a picture.
void SetScreenshot(platform::Host& host, const std::string& file, long long frame) {
    auto* renderer = host.GetService<platform::Renderer>();
    if (!renderer) {
        platform::Log::Error("no screenshot of " + file + ": the renderer is not installed");
        return;
    }
    renderer->RequestScreenshot(file, frame);
}

// One line a player can read: how long the bot played, where the game stands, the score.
std::string Summary(platform::Host& host) {
    const long long ticks = host.time().frameCount;
    // Counts 60 ticks to the second, and the added 30 rounds to the nearest one: 89 ticks give 119
    // / 60 = 1 s, 90 give 120 / 60 = 2 s.
    std::string s = "ticles demo: the bot played " + std::to_string((ticks + 30) / 60) + " s (" +
                    std::to_string(ticks) + " ticks, " + std::to_string(host.scene().objectCount()) +
                    " objects)";
    // With no manager the sentence ends after the object count.
    if (game::GameManager* gm = game::GameManager::instance()) {
        const std::string state = gm->state();
        // Any state not named here reads as "before a run", so a new state of the manager needs
        // its own case.
        const char* where = state == "Live"     ? "mid-run"
                            : state == "Offer"  ? "at the continue offer"
                            : state == "Over"   ? "at the game-over screen"
                            : state == "Ending" ? "as a run ended"
                                                : "before a run";
        // Over does not count as under way: there a best of 0 is printed, while in Live a best of
        // 0 is left out and one of 12 is shown.
        const bool underWay = state == "Live" || state == "Offer" || state == "Ending";
        s += " and stopped " + std::string(where) + ", score " + std::to_string(gm->score);
        // The best counts finished runs only: beside a run under way, 0 would read as a fault.
        if (!underWay || gm->best > 0) s += ", best " + std::to_string(gm->best);
    }
    return s;
}

}  // namespace scene
