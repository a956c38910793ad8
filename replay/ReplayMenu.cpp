/*
 * Drives the replay list: binds to the list of the loaded scene, fills its rows from the store and
 * turns button ids into actions. FrameBegin binds whenever root_ is empty, and button presses and
 * Escape both end in OnButton, so they share one set of rules. Deleting happens here, while
 * watching and exporting are left in request_ until TakeRequest collects them. During an export no
 * ticks run, so the caller draws progress with ShowExport and polls ExportCancelled.
 */
#include "replay/ReplayMenu.h"

#include <cmath>
#include <ctime>

#include "game/frontend/InputControl.h"
#include "game/frontend/SongsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/input/Keys.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "replay/Watch.h"
#include "scene/ReplayScreens.h"

namespace replay {

namespace {
constexpr double kUnitsPerMetre = 64;  // a cell

// rfind with position 0 is a prefix test, so "btn-replay" covers both the row buttons and the
// "btn-replays-" ones. The two buttons that open the list lack that prefix and are named in full.
bool IsMine(const std::string& id) {
    return id == "btn-portada-replays" || id == "btn-go-replays" || id.rfind("btn-replay", 0) == 0;
}

// Accepts an empty reference, so optional parts of the list need no check by the caller, and calls
// SetActive only on a real change.
void SetVisible(const platform::Ref<platform::GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

std::string FormatDistance(double distance) {
    // Rounds to the nearest metre, halves away from zero: 800 units are 12.5 cells and give "13
    // m".
    return std::to_string(static_cast<long long>(std::lround(distance / kUnitsPerMetre))) + " m";
}

std::string FormatDate(long long ms) {
    std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return "";
    char buf[32];
    std::strftime(buf, sizeof buf, "%d %b %H:%M", &tm);
    return buf;
}

void ReplayMenu::FrameBegin(platform::Host& host) {
    if (!root_) Bind(host);
    if (!open()) return;
    // A full-screen advert over the list takes every key, Escape included.
    if (game::InputControl::AdOnScreen()) return;
    // Escape closes what is on top here, before the game reads it (on the title it would quit).
    auto& keys = host.pointer().keysDown;
    for (auto it = keys.begin(); it != keys.end();) {
        if (*it != platform::Key::Escape) {
            ++it;
            continue;
        }
        // The key is removed before it is acted on, so the game does not see it. One Escape closes
        // one layer: the export box, then the confirmation, then the list. erase returns the next
        // element, so the loop must not advance as well.
        it = keys.erase(it);
        if (view()->progress && view()->progress->activeSelf())
            OnButton("btn-replays-export-close");
        else if (confirming_ >= 0)
            OnButton("btn-replays-confirm-no");
        else
            OnButton("btn-replays-close");
    }
}

void ReplayMenu::Bind(platform::Host& host) {
    view_ = scene::FindReplayList(host.scene());
    if (!view_) return;
    root_ = view_->root;
    platform::GameObject* canvas = host.scene().Find("Canvas");
    // The callback holds this menu and its own copy of the id, so the menu must outlive the
    // buttons' subscriptions.
    for (platform::Button* b : canvas->GetComponentsInChildren<platform::Button>(true))
        if (IsMine(b->id)) b->onClick.Subscribe([this, id = b->id] { OnButton(id); });
    // A list open before the load (none today: the list never reloads the scene) opens again.
    Show(false);
}

const scene::ReplayListView* ReplayMenu::view() const {
    // view_ is a plain pointer that may be stale after its scene is gone; root_ tells whether it
    // can still be used. Go through view() rather than view_.
    return root_ ? view_ : nullptr;
}

bool ReplayMenu::open() const {
    return view() && root_->activeSelf();
}

ReplayMenu::Request ReplayMenu::TakeRequest() {
    Request r = request_;
    // Cleared on reading so that a request is acted on once. A second press before that replaces
    // the first.
    request_ = {};
    return r;
}

const ReplayStore::Entry* ReplayMenu::Row(int i) const {
    // Row i counts from the top of the current page: if a page had 5 rows, row 2 with page_ 1
    // would be entry 7. The pointer leads into entries_ and is invalid after Refresh.
    size_t k = static_cast<size_t>(page_ * scene::kReplayRows + i);
    return i >= 0 && i < scene::kReplayRows && k < entries_.size() ? &entries_[k] : nullptr;
}

void ReplayMenu::Show(bool show) {
    const scene::ReplayListView* v = view();
    if (!v) return;
    SetVisible(v->root, show);
    if (!show) {
        // Hiding the list also drops a pending confirmation and the export box, so neither is
        // there when it opens again.
        SetVisible(v->confirm, false);
        SetVisible(v->progress, false);
        confirming_ = -1;
        return;
    }
    Refresh();
}

void ReplayMenu::Refresh() {
    entries_ = store_ ? store_->List() : std::vector<ReplayStore::Entry>{};
    // Division rounded up: 11 entries at 5 rows a page would give (11 + 4) / 5 = 3 pages. An empty
    // list still has one page, which keeps page_ at 0 or above. Deleting the last entry of the
    // last page moves back a page.
    int pages =
        std::max(1, static_cast<int>((entries_.size() + scene::kReplayRows - 1) / scene::kReplayRows));
    page_ = std::min(page_, pages - 1);
    Fill();
}

void ReplayMenu::Fill() {
    const scene::ReplayListView* v = view();
    if (!v) return;
    for (int i = 0; i < scene::kReplayRows; ++i) {
        const scene::ReplayRow& row = v->rows[static_cast<size_t>(i)];
        const ReplayStore::Entry* e = Row(i);
        SetVisible(row.root, e != nullptr);
        if (!e) continue;
        // An entry with an error shows its rank and the reason; its other texts are blanked, since
        // the row may have held another entry before.
        const bool ok = e->error.empty();
        auto set = [](const platform::Ref<platform::Text>& t, const std::string& s) {
            if (t) t->text = s;
        };
        set(row.rank, "#" + std::to_string(page_ * scene::kReplayRows + i + 1));
        set(row.song, ok ? (e->song.empty() ? "-" : game::SongsManager::TitleOf(e->song)) : "");
        set(row.score, ok ? std::to_string(e->score) : "");
        set(row.distance, ok ? FormatDistance(e->distance) : "");
        set(row.length, ok ? FormatTicks(e->ticks, 60) : "");
        set(row.date, ok ? FormatDate(e->writtenAt) : "");
        // The store gives the bare reason; the row names the file.
        set(row.reason, ok ? "" : e->file.filename().string() + ": cannot be played here: " + e->error);
        SetVisible(row.watch, ok);
        SetVisible(row.video, ok);
        SetVisible(row.remove, ok);
    }
    const int pages =
        std::max(1, static_cast<int>((entries_.size() + scene::kReplayRows - 1) / scene::kReplayRows));
    if (v->page)
        v->page->text = entries_.empty() ? "" : std::to_string(page_ + 1) + " / " + std::to_string(pages);
    SetVisible(v->prev, page_ > 0);
    SetVisible(v->next, page_ + 1 < pages);
    if (v->empty) v->empty->gameObject().SetActive(entries_.empty());
}

void ReplayMenu::OnButton(const std::string& id) {
    const scene::ReplayListView* v = view();
    if (!v) return;
    // Gives the row number after the prefix, such as 2 for "btn-replay-watch-2", or -1 if the id
    // has another prefix or the row holds no entry.
    auto index = [&](const char* prefix) {
        const std::string p = prefix;
        if (id.rfind(p, 0) != 0) return -1;
        int i = std::atoi(id.c_str() + p.size());
        return Row(i) ? i : -1;
    };
    if (id == "btn-portada-replays" || id == "btn-go-replays") {
        page_ = 0;
        Show(true);
    } else if (id == "btn-replays-close") {
        Show(false);
    } else if (id == "btn-replays-prev") {
        page_ = std::max(0, page_ - 1);
        Fill();
    } else if (id == "btn-replays-next") {
        // May step past the last page; Refresh brings it back into range after rereading the
        // store.
        ++page_;
        Refresh();
    } else if (int w = index("btn-replay-watch-"); w >= 0) {
        request_ = {Request::Watch, Row(w)->file};
    } else if (int x = index("btn-replay-video-"); x >= 0) {
        request_ = {Request::Export, Row(x)->file};
    } else if (int d = index("btn-replay-delete-"); d >= 0) {
        const ReplayStore::Entry& e = *Row(d);
        // Kept as an index into entries_, not as a row, so it does not depend on the page shown
        // when the answer comes.
        confirming_ = page_ * scene::kReplayRows + d;
        if (v->confirmText)
            v->confirmText->text = (e.song.empty() ? std::string("a run") : e.song) + ", score " +
                                   std::to_string(e.score) + ", " + FormatDate(e.writtenAt);
        SetVisible(v->confirm, true);
    } else if (id == "btn-replays-confirm-yes" && confirming_ >= 0) {
        const std::filesystem::path file = entries_[static_cast<size_t>(confirming_)].file;
        if (!store_ || !store_->Remove(file))
            platform::Log::Warning("could not delete the replay " + file.string());
        confirming_ = -1;
        SetVisible(v->confirm, false);
        // Rereads the store whether or not the removal worked, so a file that could not be deleted
        // is listed again.
        Refresh();
    } else if (id == "btn-replays-confirm-no") {
        confirming_ = -1;
        SetVisible(v->confirm, false);
    } else if (id == "btn-replays-export-close") {
        SetVisible(v->progress, false);
        Refresh();
    }
}

void ReplayMenu::ShowExport(const std::string& title, double done, const std::string& text, bool finished) {
    const scene::ReplayListView* v = view();
    if (!v) return;
    SetVisible(v->progress, true);
    // The bar grows by its width: a done of 0.25 with a progressWidth of 400 gives 100. Values
    // outside 0 to 1 are clamped.
    if (v->progressFill)
        v->progressFill->sizeDelta.x = static_cast<float>(std::clamp(done, 0.0, 1.0)) * v->progressWidth;
    if (v->progressText) v->progressText->text = text;
    if (v->progressTitle) v->progressTitle->text = title;
    if (auto* label =
            v->progressClose ? v->progressClose->transform().Find("btn-replays-export-close-label") : nullptr)
        if (auto* t = label->gameObject().GetComponent<platform::Text>())
            t->text = finished ? "OK" : "CANCEL";
}

// Reads the input and tests the button by hand, because the UI's own hit-testing does not run
// while the game stands still. A quit request counts as cancelling too.
bool ReplayMenu::ExportCancelled(platform::Host& host) {
    const scene::ReplayListView* v = view();
    if (!v || !PumpWindowInput(host)) return false;
    const platform::PointerState& p = host.pointer();
    if (p.quitRequested) return true;
    for (int k : p.keysDown)
        if (k == platform::Key::Escape) return true;
    // Only a fresh pointer press can hit the button; one produced by a key is ignored, as the test
    // below goes by the pointer's position.
    if (!p.pressed || p.pressedByKey || !v->progressClose) return false;
    const auto* rect = v->progressClose->GetComponent<platform::UiRect>();
    const auto* renderer = host.GetService<platform::Renderer>();
    return rect && renderer && rect->Resolve(renderer->width(), renderer->height()).Contains(p.position);
}

}  // namespace replay
