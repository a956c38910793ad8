#include "game/frontend/GuiManager.h"

#include "game/flow/FindOnce.h"
#include "game/flow/GameManager.h"
#include "platform/core/Log.h"

namespace game {

GuiManager* GuiManager::instance() { return FindOnce(_instance); }

void GuiManager::Start() { isReady = true; }

void GuiManager::ShowPreload(bool show) {
    if (show) {
        screen_ = "preload";
    } else if (screen_ == "preload") {
        screen_ = "hud";
    }
}

void GuiManager::ShowPortada(bool show) {
    if (show) {
        screen_ = "portada";
    } else if (screen_ == "portada") {
        screen_ = "hud";
    }
}

void GuiManager::ShowContinue(bool show, bool acept) { screen_ = show ? "continue" : "hud"; }

void GuiManager::ShowGameOver(bool show) { screen_ = show ? "gameover" : "hud"; }

void GuiManager::OnButtonClick(std::string_view id) {
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    if (id == "btnPortadaPlay" || id == "btn-go-retry") {
        gm->GameRestart();
    } else if (id == "btn-continue-spend") {
        gm->Continue(true);
    } else if (id == "btn-continue-close") {
        gm->Continue(false);
    } else {
        platform::Log::Warning("unknown button id \"" + std::string(id) + "\" ignored");
    }
}

void GuiManager::OnButtonEnter(std::string_view id) {
    if (id == "btnHudSound") mouseOnSound = true;
}

void GuiManager::OnButtonExit(std::string_view id) {
    if (id == "btnHudSound") mouseOnSound = false;
}

}  // namespace game
