#pragma once
// A placeholder for the consent form: no fields and no operations yet.

#include "platform/core/Component.h"

namespace game {

class GDPR : public platform::ComponentT<GDPR> {};

}  // namespace game
