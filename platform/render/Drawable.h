#pragma once
// Base of every component the Renderer draws: sorting layer and order, and its own
// material. A drawable is in the draw list while it is live (enabled on an active object).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"

namespace platform {

class Drawable : public Component {
public:
    // --- Settings ---
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    Drawable();
    // A copy is a new renderer: later in creation order, not yet in the draw list.
    Drawable(const Drawable& o);
    ~Drawable() override;

    // This renderer's own material (copied by Instantiate with the component).
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    // Ties in layer and order are drawn in creation order.
    uint64_t creationIndex() const { return creationIndex_; }

    void OnEnable() override;
    void OnDisable() override;

    // Adds this frame's geometry to the list (called by the Renderer in draw order).
    virtual void Draw(DrawContext& ctx) const = 0;

    // Every live drawable of every host, in no particular order.
    static const std::vector<Drawable*>& Live();

private:
    Material material_;
    uint64_t creationIndex_;
    size_t liveIndex_ = SIZE_MAX;  // position in the live list, SIZE_MAX when absent
    void Unlist();
};

}  // namespace platform
