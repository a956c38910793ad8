#pragma once
// What the song and skin pickers share: a vertical list of one row per catalogue entry on the
// content of a ScrollView, rows restyled by their distance from the centre line each frame, a
// snap to the nearest row once a flick has slowed down, a tick each time a row reaches the
// centre line, and the index of the centred row. The offset y of the content is 0 when row 0 is
// centred; row i is centred at y = pad x i.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class AudioClip;
class GameObject;
class ScrollView;
class UiRect;
}  // namespace platform

namespace game {

class VerticalSlider : public platform::Component {
public:
    // A flick slower than this (reference pixels per second) is taken over by the snap, which
    // also moves at this speed.
    static constexpr float kSnapSpeed = 300;

    // --- Settings (scene data) ---
    float pad = 100;                               // row pitch, a whole number of reference pixels
    platform::Ref<platform::GameObject> pf_image;  // the row template
    std::shared_ptr<platform::AudioClip> snd_tick;

    // --- State ---
    float h_view = 0;  // the scroll view's height, read before the first frame
    platform::Ref<platform::ScrollView> scroll;
    bool isDrag = false;          // the player is dragging the list
    bool isFixing = false;        // a snap is running
    float last_panel_y = 0;       // rounded offset of the previous frame
    float last_panel_y_tick = 0;  // offset at which the last tick sounded
    bool flagOnEnable = false;    // enabled once already

    // --- Hooks ---
    // The first enabling comes with the scene, not with the panel opening: it is ignored.
    void OnEnable() override;
    // A snap still running stops where it is: its completion would start a preview for a
    // closed panel.
    void OnDisable() override;
    // Builds the rows and sizes the content.
    void Start() override;
    void Update() override;
    void Remap(platform::ReferenceMap& map) override;

    // --- Operations ---
    // The centred row: the offset rounded (halves to even) over pad, rounded down, kept within
    // the list so that an overscrolled list still names a row.
    int GetSelected() const;
    void SetSelected(int i);
    // Glides `by` rows down the list (up for a negative count), kept within it, and settles as
    // a snap does (a song picker previews the row it lands on). Keys, the d-pad and the wheel
    // use it. A step during a step's glide counts from where that glide is going, so eight
    // quick presses move eight rows.
    void Step(int by);
    void OnBeginDrag();
    void OnEndDrag();
    // Rows built so far (the rows wait for the list's first frame).
    int rowCount() const;
    int tickCount() const { return ticks_; }

protected:
    virtual int EntryCount() const = 0;
    virtual int CatalogueSelection() const = 0;
    // Creates row i (already placed under the content) from catalogue entry i; returns the
    // row's own component, which RenderRow gets back every frame.
    virtual platform::Component* CreateRow(platform::GameObject& row, int i) = 0;
    virtual void RenderRow(platform::Component& row, float panel_y) = 0;
    // What follows the re-centring of a later enabling, a completed snap and a drag start.
    virtual void OnEnabledAgain() {}
    virtual void OnSnapDone() {}
    virtual void OnDragStarted() {}

    platform::UiRect* Content() const;
    platform::GameObject* Row(int i) const;

private:
    void StartSnap(float b);
    // Tweens the list to offset y at the snap speed; on arrival the snap is done.
    void GlideTo(float y, float distance);
    void CancelSnap();
    void Tick(float b);
    // Rows for the catalogue entries that have none yet, and the content sized to them all.
    void AddRows();
    bool built_ = false;
    // Each row's component and rectangle, in child order (looked up once, not every frame).
    std::vector<platform::Ref<platform::Component>> rows_;
    std::vector<platform::Ref<platform::UiRect>> rowRects_;
    int ticks_ = 0;  // ticks sounded, for tests and the trace
    int stepTarget_ = -1;  // the row a Step's glide is going to, while it runs
};

}  // namespace game
