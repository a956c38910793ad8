/*
 * Lets another game run in the same process without disturbing the one already there.
 * TakeClassState copies the game's static values and singleton references into a ClassState and
 * leaves the live ones as a new process would have them; RestoreClassState writes the copy back.
 * Both go through Each, the one list that pairs a saved field with its static, while the last
 * traced state, the next trace id and the art's density sit behind accessors and are handled by
 * hand in both functions.
 */
#include "scene/ClassState.h"

#include <string>

#include "game/ads/AdsManager.h"
#include "game/flow/CameraFollow.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameWorld.h"
#include "game/flow/ObjectPool.h"
#include "game/flow/TimeManager.h"
#include "game/frontend/GuiManager.h"
#include "game/frontend/InputControl.h"
#include "game/frontend/SkinsManager.h"
#include "game/frontend/SongsManager.h"
#include "game/frontend/TutorialHints.h"
#include "game/hero/EffectManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroManager.h"
#include "game/hero/PowerupGenerator.h"
#include "game/level/BlockChunk.h"
#include "game/level/GoalLine.h"
#include "game/level/View.h"
#include "game/music/BeatDetection.h"
#include "game/music/SoundManager.h"
#include "scene/GameScene.h"
#include "scene/art/Art.h"

namespace scene {

// Every value ResetClassState puts back, and the caches that a destroyed host would empty.
struct ClassState {
    // GameManager
    bool flagWelcome = true;
    game::GameManager::OnStartGame onStartGame;
    std::string lastState;
    // GuiManager
    bool portada = false, gameOver = false, pause = false, preload = false, info = false, cont = false,
         settings = false, mouseOnSound = false, sharing = false, flagHint = true;
    platform::Event<> onWatchReplay;
    bool windowApplied = false;
    bool hintsBot = false;
    // BlockChunk, GoalLine, Hero
    platform::Vec2 chunkSize;
    // The initial values in this struct do not reach the game: TakeClassState overwrites them in
    // the copy it returns, and its emptying pass ignores them.
    int tOrigin = -1, tFirstTime = 1, count = 0, level = 0, brushMin = 1, brushMax = 1;
    int lastMark = 0;
    int nextTraceId = 0;
    // BeatDetection
    int kick = 1, snare = 1, hit = 1, energy = 1;
    // The art is drawn at the output's density: a game of another size redraws it.
    float pixelsPerUnit = 0;
    // The find-once caches and the singletons.
    platform::Ref<game::GameManager> gameManager;
    platform::Ref<game::GuiManager> guiManager;
    platform::Ref<game::InputControl> inputControl;
    platform::Ref<game::TimeManager> timeManager;
    platform::Ref<game::GameWorld> gameWorld;
    platform::Ref<game::CameraFollow> cameraFollow;
    platform::Ref<game::ObjectPool> objectPool;
    platform::Ref<game::PowerupGenerator> powerups;
    platform::Ref<game::EffectManager> effects;
    platform::Ref<game::HeroManager> heroManager;
    platform::Ref<game::SoundManager> sound;
    platform::Ref<game::SongsManager> songs;
    platform::Ref<game::SkinsManager> skins;
    platform::Ref<game::AdsManager> ads;
    platform::Ref<platform::Transform> camera;
};

namespace {
// Moves (or copies) every value between the live statics and `s`; `in` true takes them out.
template <class F>
void Each(ClassState& s, F&& f) {
    using G = game::GuiManager;
    using B = game::BlockChunk;
    using M = game::BeatDetection;
    // The saved field comes first and the live static second, and `f` decides which way the value
    // goes. A new static needs a field in ClassState and a line here; saving and restoring then
    // both cover it. A static left out would leak from one game into the next.
    f(s.flagWelcome, game::GameManager::flagWelcome);
    f(s.onStartGame, game::GameManager::onStartGame);
    f(s.portada, G::isPortadaShow);
    f(s.gameOver, G::isGameOverShow);
    f(s.pause, G::isPauseShow);
    f(s.preload, G::isPreloadShow);
    f(s.info, G::isInfoShow);
    f(s.cont, G::isContinueShow);
    f(s.settings, G::isSettingsShow);
    f(s.mouseOnSound, G::mouseOnSound);
    f(s.sharing, G::sharingIsCaring);
    f(s.flagHint, G::flagHint);
    f(s.onWatchReplay, G::onWatchReplay);
    f(s.windowApplied, game::InputControl::windowApplied);
    f(s.hintsBot, game::TutorialHints::botPlays);
    f(s.chunkSize, B::SIZE);
    f(s.tOrigin, B::T_ORIGIN);
    f(s.tFirstTime, B::T_FIRST_TIME);
    f(s.count, B::COUNT);
    f(s.level, B::LEVEL);
    f(s.brushMin, B::BRUSHSIZE_MIN);
    f(s.brushMax, B::BRUSHSIZE_MAX);
    f(s.lastMark, game::GoalLine::LAST_MARK);
    f(s.kick, M::THEKICK);
    f(s.snare, M::THESNARE);
    f(s.hit, M::THEHIT);
    f(s.energy, M::THEENERGY);
    f(s.gameManager, game::GameManager::_instance);
    f(s.guiManager, G::_instance);
    f(s.inputControl, game::InputControl::_instance);
    f(s.timeManager, game::TimeManager::_instance);
    f(s.gameWorld, game::GameWorld::_instance);
    f(s.cameraFollow, game::CameraFollow::_instance);
    f(s.objectPool, game::ObjectPool::_instance);
    f(s.powerups, game::PowerupGenerator::_instance);
    f(s.effects, game::EffectManager::_instance);
    f(s.heroManager, game::HeroManager::_instance);
    f(s.sound, game::Singleton<game::SoundManager>::instance);
    f(s.songs, game::Singleton<game::SongsManager>::instance);
    f(s.skins, game::Singleton<game::SkinsManager>::instance);
    f(s.ads, game::Singleton<game::AdsManager>::instance);
    // CameraCache has to return a reference to the stored value, because `f` assigns through it.
    f(s.camera, game::view::CameraCache());
}
}  // namespace

// The order matters: everything is copied before ResetClassState runs, or the copy would hold the
// reset values instead of the running game's.
std::shared_ptr<ClassState> TakeClassState() {
    // The struct is defined in this file. A shared_ptr remembers how to delete it, so a caller can
    // hold and drop the result with only a declaration in sight.
    auto s = std::make_shared<ClassState>();
    Each(*s, [](auto& kept, auto& live) { kept = live; });
    s->lastState = game::GameManager::lastTracedState();
    s->nextTraceId = game::Hero::nextTraceId();
    s->pixelsPerUnit = Art::Get().pixelsPerUnit();
    ResetClassState();
    // A fresh process has no managers yet: the next game's lookups must find its own.
    ClassState fresh;
    // `fresh` is there only because Each needs a ClassState to walk; its fields are not read.
    Each(fresh, [](auto&, auto& live) {
        // Decided at compile time for each pair: a type with a Reset() is emptied, while a plain
        // bool or int has none and keeps the value ResetClassState gave it.
        if constexpr (requires { live.Reset(); }) live.Reset();
    });
    return s;
}

// Whatever the other game left in the listed statics is overwritten. Each wants a ClassState it
// may modify, so it walks a local copy, and the caller's state stays intact and could be restored
// again.
void RestoreClassState(const ClassState& state) {
    ClassState s = state;
    Each(s, [](auto& kept, auto& live) { live = kept; });
    game::GameManager::SetLastTracedState(s.lastState);
    game::Hero::SetNextTraceId(s.nextTraceId);
    // The other game may have had the art drawn at its own density, so it is prepared again at the
    // saved one. Zero means that no density was recorded, and the art is left alone.
    if (s.pixelsPerUnit > 0) Art::Prepare(s.pixelsPerUnit);
}

}  // namespace scene
