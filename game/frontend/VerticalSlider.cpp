/*
 * Runs a vertical picker on a ScrollView's content: each frame Update rounds the content's offset,
 * has every row redrawn for it, and decides whether to start a snap or sound a tick. Start reads
 * the view height before it builds the rows, since their places depend on it; until built_ is set,
 * Update and Step do nothing. isFixing marks a running glide, whether from a snap or a Step, and
 * CancelSnap ends one early. Subclasses supply the entries and rows and react through the hooks.
 */
#include "game/frontend/VerticalSlider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/music/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiRect.h"

namespace game {

namespace {
// Rounded to the nearest whole unit, halves to even (the default rounding mode).
float RoundEven(float v) {
    return std::nearbyint(v);
}
bool OnRow(float p, float pad) {
    // With pad 100, offsets 0, 100 and -200 are on a row and 150 is not. The exact comparison
    // relies on whole offsets and a whole pad.
    return std::fmod(p, pad) == 0;
}
}  // namespace

void VerticalSlider::Remap(platform::ReferenceMap& map) {
    map(pf_image);
    map(scroll);
}

platform::UiRect* VerticalSlider::Content() const {
    return gameObject().GetComponent<platform::UiRect>();
}

platform::GameObject* VerticalSlider::Row(int i) const {
    const platform::Transform& t = transform();
    if (i < 0 || i >= t.childCount()) return nullptr;
    return &t.GetChild(i)->gameObject();
}

int VerticalSlider::rowCount() const {
    return transform().childCount();
}

void VerticalSlider::OnEnable() {
    if (!flagOnEnable) {
        flagOnEnable = true;
        return;
    }
    // The list is centred first, so that the hook already finds the new row through GetSelected.
    SetSelected(CatalogueSelection());
    OnEnabledAgain();
}

void VerticalSlider::OnDisable() {
    CancelSnap();
}

void VerticalSlider::CancelSnap() {
    stepTarget_ = -1;
    if (!isFixing) return;
    if (platform::UiRect* content = Content()) platform::Tweens::Kill(*content);
    // Left set, this flag would keep Update from ever starting another snap.
    isFixing = false;
}

void VerticalSlider::Start() {
    platform::Transform* parent = transform().parent();
    if (!parent) return;
    platform::GameObject& view = parent->gameObject();
    scroll.Reset(view.GetComponent<platform::ScrollView>());
    if (const platform::UiRect* r = view.GetComponent<platform::UiRect>())
        h_view = r->Resolve(static_cast<int>(platform::UiRect::kReferenceSize.x),
                            static_cast<int>(platform::UiRect::kReferenceSize.y))
                     .h;
    if (!pf_image || !Content()) return;
    AddRows();
    built_ = true;
}

void VerticalSlider::AddRows() {
    platform::UiRect* content = Content();
    int n = EntryCount();
    // Counting on from the rows already built makes the call repeatable: with 5 rows and 7
    // entries, only rows 5 and 6 are added.
    for (int i = static_cast<int>(rows_.size()); i < n; ++i) {
        platform::GameObject& row = platform::Instantiate(*pf_image, &transform());
        row.SetActive(true);
        rows_.emplace_back(CreateRow(row, i));
        auto* rt = row.GetComponent<platform::UiRect>();
        rowRects_.emplace_back(rt);
        // With h_view 600 and pad 100, row 2 lies at -300 - 200 = -500, and a content offset of
        // 200 brings it to the centre line.
        if (rt) rt->anchoredPosition = {0, -h_view * 0.5f - pad * static_cast<float>(i)};
        row.transform().SetLocalScale({1, 1, 1});
    }
    // One view height plus one pitch for each row after the first: 5 rows give 600 + 400 = 1000,
    // which leaves just enough travel to centre the last row.
    content->sizeDelta.y = h_view + pad * static_cast<float>(n > 0 ? n - 1 : 0);
}

void VerticalSlider::Update() {
    platform::UiRect* content = Content();
    if (!content || !built_) return;
    // The catalogue grows while the game runs (music dropped on the page): its rows follow.
    if (static_cast<int>(rows_.size()) < EntryCount()) AddRows();
    float b = RoundEven(content->anchoredPosition.y);
    for (auto& row : rows_)
        if (platform::Component* c = row.get()) RenderRow(*c, b);
    float v = scroll ? scroll->velocity() : 0;
    // A velocity of exactly 0 starts no snap, so a resting list is not snapped again each frame.
    if (!isDrag && std::fabs(v) < kSnapSpeed && v != 0 && !isFixing) {
        StartSnap(b);
    } else if (v == 0 && !isFixing) {
        return;
    }
    Tick(b);
    last_panel_y = b;
}

void VerticalSlider::StartSnap(float b) {
    isFixing = true;
    float best = std::numeric_limits<float>::infinity(), target = 0;
    for (auto& rect : rowRects_) {
        const platform::UiRect* rt = rect.get();
        if (!rt) continue;
        // Minus the offset that centres this row: -500 + 300 = -200 for row 2 above, so at b = 180
        // it is 20 away and the target becomes 200.
        float e = rt->anchoredPosition.y + h_view * 0.5f;
        float distance = std::fabs(b + e);
        if (distance < best) {  // strictly nearer: on a tie the earlier row wins
            best = distance;
            target = -e;
        }
    }
    // With no row to snap to, an infinite distance would give an endless glide.
    if (best == std::numeric_limits<float>::infinity()) best = 0;
    GlideTo(target, best);
    if (scroll) scroll->StopMovement();
}

void VerticalSlider::GlideTo(float y, float distance) {
    platform::UiRect* content = Content();
    // The duration is distance over speed: 20 units at 300 per second take about 0.07 s. The tween
    // belongs to the content, which is how CancelSnap finds it.
    platform::Tween::Float(
        *content, [content] { return content->anchoredPosition.y; },
        [content](float v) { content->anchoredPosition.y = v; }, y, distance / kSnapSpeed)
        .SetSnapping()
        .OnComplete([this] {
            isFixing = false;
            stepTarget_ = -1;
            OnSnapDone();
        });
}

void VerticalSlider::Tick(float b) {
    // Walks in whole units from the previous offset to the present one and sounds at the first row
    // met, so a frame gives at most one tick. From 180 to 420, with the last tick at 100, it
    // sounds at 200.
    float p0 = last_panel_y, t = last_panel_y_tick;
    auto sound = [&](float p) {
        last_panel_y_tick = p;
        ++ticks_;
        if (SoundManager* s = SoundManager::instance()) s->PlaySingle(snd_tick);
    };
    if (b > p0) {
        // Nothing sounds if the last tick lies within the stretch just covered; a list leaving
        // 200, where it ticked, does not tick there again.
        if (p0 <= t && t <= b) return;
        for (float p = p0; p <= b; p += 1)
            if (OnRow(p, pad)) return sound(p);
    } else if (b < p0) {
        if (b <= t && t <= p0) return;
        for (float p = p0; p >= b; p -= 1)
            if (OnRow(p, pad)) return sound(p);
    } else if (t != p0 && OnRow(p0, pad)) {
        sound(p0);
    }
}

int VerticalSlider::GetSelected() const {
    const platform::UiRect* content = Content();
    float y = content ? RoundEven(content->anchoredPosition.y) : 0;
    // With pad 100, 199 still gives row 1, and an overscroll to -30 gives -1, raised to 0 below.
    // An empty list also gives 0, which then names no entry.
    int i = static_cast<int>(std::floor(y / pad));
    int last = EntryCount() - 1;
    if (i > last) i = last;
    return i < 0 ? 0 : i;
}

void VerticalSlider::SetSelected(int i) {
    // Moved along with the content, so that the next Tick does not search the whole distance
    // jumped.
    last_panel_y = pad * static_cast<float>(i);
    if (platform::UiRect* content = Content()) content->anchoredPosition.y = pad * static_cast<float>(i);
}

void VerticalSlider::Step(int by) {
    platform::UiRect* content = Content();
    int n = EntryCount();
    if (!content || !built_ || n == 0 || isDrag) return;
    // Has to be read before CancelSnap, which resets stepTarget_ to -1. During an ordinary snap
    // stepTarget_ is -1 too, so the count starts from the centred row.
    int from = isFixing && stepTarget_ >= 0 ? stepTarget_ : GetSelected();
    int target = std::clamp(from + by, 0, n - 1);
    CancelSnap();
    stepTarget_ = target;
    if (scroll) scroll->StopMovement();
    float y = pad * static_cast<float>(target);
    isFixing = true;
    GlideTo(y, std::fabs(content->anchoredPosition.y - y));
}

void VerticalSlider::OnBeginDrag() {
    isDrag = true;
    // A snap still running would pull the list out from under the finger.
    CancelSnap();
    OnDragStarted();
}

void VerticalSlider::OnEndDrag() {
    isDrag = false;
}

}  // namespace game
