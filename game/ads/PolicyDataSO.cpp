#include "game/ads/PolicyDataSO.h"

#include "platform/core/Links.h"

namespace game {

std::string PolicyDataSO::PolicyURL() const {
    static const std::string kScheme = "https://";
    std::string link = _privacyPolicyLink;
    for (size_t at = link.find(kScheme); at != std::string::npos; at = link.find(kScheme))
        link.erase(at, kScheme.size());
    return kScheme + link;
}

void PolicyDataSO::OpenPolicyURL() const {
    platform::Links::Open(PolicyURL());
}

}  // namespace game
