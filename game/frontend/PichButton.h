#pragma once
// A short punch of a button's scale when it is pressed.

#include "platform/core/Event.h"
#include "platform/core/Host.h"

namespace game {

class PichButton : public platform::ComponentT<PichButton> {
public:
    void Awake() override;
    void OnDestroy() override;

    void OnClicke();

private:
    platform::Ref<platform::Component> button_;
    platform::Event<>::Token token_ = 0;
};

}  // namespace game
