#pragma once
// Opens a configured link when a button calls Gotof.

#include <string>

#include "platform/core/Host.h"

namespace game {

class UrlNavigator : public platform::ComponentT<UrlNavigator> {
public:
    std::string url;  // scene setting

    void Gotof();
};

}  // namespace game
