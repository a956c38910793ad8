/*
 * Hands the configured url to the platform's link opener on request.
 */
#include "game/frontend/UrlNavigator.h"

#include "platform/core/Links.h"

namespace game {

void UrlNavigator::Gotof() {
    platform::Links::Open(url);
}

}  // namespace game
