#pragma once
// Holds the privacy policy link and opens it (bound to a control in the scene data).

#include <string>

namespace game {

class PolicyDataSO {
public:
    std::string _privacyPolicyLink;

    // The link is always opened over the secure-web scheme, written with it or without.
    void OpenPolicyURL() const;
    std::string PolicyURL() const;
};

}  // namespace game
