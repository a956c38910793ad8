/*
 * Looks up the current GuiManager at the moment of each event and hands it the control's
 * identifier. No pointer is kept between events, and without a GuiManager the event is dropped.
 */
#include "game/frontend/UiManager.h"

#include "game/frontend/GuiManager.h"

namespace game {

void UiManager::OnButtonClick(std::string_view id) {
    if (GuiManager* gui = GuiManager::instance()) gui->OnButtonClick(id);
}

void UiManager::OnButtonEnter(std::string_view id) {
    if (GuiManager* gui = GuiManager::instance()) gui->OnButtonEnter(id);
}

void UiManager::OnButtonExit(std::string_view id) {
    if (GuiManager* gui = GuiManager::instance()) gui->OnButtonExit(id);
}

void UiManager::OnTextEndEdit(std::string_view id) {
    if (GuiManager* gui = GuiManager::instance()) gui->OnTextEndEdit(id);
}

void UiManager::OnTextValueChange(std::string_view id) {
    if (GuiManager* gui = GuiManager::instance()) gui->OnTextValueChange(id);
}

}  // namespace game
