/*
 * Keeps named floats in a flat list searched by exact name; SetFloat overwrites a match and
 * appends otherwise, so a name appears once and lookups can stop at the first hit.
 */
#include "platform/render/Material.h"

namespace platform {

void Material::SetFloat(std::string_view name, float value) {
    for (auto& [n, v] : floats_)
        if (n == name) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    for (auto& [n, v] : floats_)
        if (n == name) return v;
    return fallback;
}

bool Material::HasFloat(std::string_view name) const {
    for (auto& [n, v] : floats_)
        if (n == name) return true;
    return false;
}

}  // namespace platform
