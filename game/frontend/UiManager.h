#pragma once
// The UI relay: every control of every screen reports here with its own identifier, and the
// call goes on unchanged to the GUI manager of the loaded scene.

#include <string_view>

#include "platform/core/Host.h"

namespace game {

class UiManager : public platform::ComponentT<UiManager> {
public:
    void OnButtonClick(std::string_view id);
    void OnButtonEnter(std::string_view id);
    void OnButtonExit(std::string_view id);
    void OnTextEndEdit(std::string_view id);
    void OnTextValueChange(std::string_view id);
};

}  // namespace game
