/*
 * Holds the score and the two run flags on a component found through a static instance, which
 * GameWorld looks up for each point it adds.
 */
#pragma once
// Stand-in for the game manager until the flow branch lands.

#include "game/flow/FindOnce.h"
#include "platform/core/Event.h"
#include "platform/core/Time.h"

namespace game {

class GameManager : public platform::ComponentT<GameManager> {
public:
    static GameManager* instance() { return FindOnce(_instance); }
    int score = 0;
    bool flagReady = false;
    bool flagEnabled = false;
    // A time scale of 0 makes this false while both flags keep their values.
    bool running() const { return flagEnabled && flagReady && platform::Time::timeScale() > 0; }
    void EndGame() { flagEnabled = false; }
    static inline platform::Event<> onStartGame;
    static inline platform::Ref<GameManager> _instance;
};

class GameWorld : public platform::ComponentT<GameWorld> {
public:
    static GameWorld* instance() { return FindOnce(_instance); }
    void AddScore() {
        // Without a manager the point is dropped.
        if (GameManager* gm = GameManager::instance()) ++gm->score;
    }
    static inline platform::Ref<GameWorld> _instance;
};

}  // namespace game
