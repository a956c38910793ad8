/*
 * Lays out the daily run's screens as scene objects and gathers the references to their parts in
 * one DailyView. BuildDailyScreens adds the buttons for the title and Settings, passes the view
 * through Over, Board and Entry, and then copies it into a component on the canvas.
 * FindDailyScreens reads it back from there by the canvas's name. The title and Settings have to
 * stand already, as they are looked up by name, and whatever is switched off here stays hidden
 * until other code shows it.
 */
#include "scene/DailyScreens.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "scene/ScreenKit.h"

namespace scene {

namespace {

using namespace kit;

// Keeps the screens' parts with the scene, where the daily library finds them after each load.
class DailyHolder : public platform::ComponentT<DailyHolder> {
public:
    // Filled by one copy at the end of BuildDailyScreens. FindDailyScreens hands out its address,
    // so such a pointer is good only while this component exists.
    DailyView view;
};

// Gives back the same text it was passed, so the call can wrap a Label inside a Reset.
platform::Text& Left(platform::Text& t) {
    t.alignment = platform::TextAnchor::Left;
    return t;
}

// The caption and the BOARD and BACK buttons get no reference in the view: they can be reached by
// their names alone, so renaming them cuts them off.
void Over(Scene& s, Transform* canvas, DailyView& v) {
    Transform& over = Screen(s, "GUIDailyOver", canvas, kDim);
    v.over.Reset(&over.gameObject());
    GameObject& panel = Panel(s, "daily-over-panel", &over, {0, 10}, {760, 530});
    Transform* p = &panel.transform();
    v.overTitle.Reset(&Label(s, "txt-daily-over-title", p, {0, 205}, "DAILY RUN", 56, kTitle));
    v.overDay.Reset(&Label(s, "txt-daily-over-day", p, {0, 150}, "", 24, kSoft, 700));
    Label(s, "txt-daily-over-caption", p, {0, 105}, "SCORE", 24, kSoft, 400);
    v.overScore.Reset(&Label(s, "txt-daily-over-score", p, {0, 50}, "0", 90, Color::white(), 400));
    v.overDistance.Reset(&Label(s, "txt-daily-over-distance", p, {0, -8}, "", 26, kTitle, 400));
    v.overStatus.Reset(&Label(s, "txt-daily-over-status", p, {0, -52}, "", 22, kSoft, 720));
    v.submit.Reset(&TextButton(s, "btn-daily-submit", p, {-175, -120}, {320, 86}, "SUBMIT", kButtonGo, 36));
    v.again.Reset(&TextButton(s, "btn-daily-again", p, {175, -120}, {320, 86}, "PLAY AGAIN", kButton, 34));
    TextButton(s, "btn-daily-board", p, {-120, -210}, {220, 66}, "BOARD", kButtonQuiet, 28);
    TextButton(s, "btn-daily-back", p, {120, -210}, {220, 66}, "BACK", kButtonQuiet, 28);
    // Switched off at the root once the panel is complete; showing the screen again takes one call
    // on `v.over`.
    over.gameObject().SetActive(false);
}

void Board(Scene& s, Transform* canvas, DailyView& v) {
    Transform& board = Screen(s, "GUIDailyBoard", canvas, kDim);
    v.board.Reset(&board.gameObject());
    GameObject& panel = Panel(s, "daily-board-panel", &board, {0, 30}, {1000, 600});
    Transform* p = &panel.transform();
    v.boardTitle.Reset(&Label(s, "txt-daily-board-title", p, {0, 262}, "DAILY BOARD", 44, kTitle, 900));
    IconButton(s, "btn-daily-board-close", p, {1, 1}, {-50, -50}, 64, Glyph::Close, kButton);
    v.boardYou.Reset(&Label(s, "txt-daily-board-you", p, {0, 215}, "", 24, kButtonGold, 900));
    const char* heads[] = {"RANK", "NAME", "SCORE", "DISTANCE"};
    // These are the x positions of the row labels below (-400, -190, 90, 230); move a column in
    // both places or its head no longer stands over it.
    const float headX[] = {-400, -190, 90, 230};
    for (int i = 0; i < 4; ++i)
        Label(s, std::string("txt-daily-board-head-") + heads[i], p, {headX[i], 178}, heads[i], 18, kSoft,
              140);
    for (int i = 0; i < kDailyBoardRows; ++i) {
        const std::string n = std::to_string(i);
        DailyBoardRow& row = v.rows[static_cast<size_t>(i)];
        // Rows are 34 high and 38 apart, which leaves a gap of 4. Row 0 is centred at 140 and row
        // 9 at 140 - 342 = -202, so its lower edge at -219 just clears the page buttons, whose top
        // is at -229.
        GameObject& o = Rect(s, "daily-row-" + n, p, {0.5f, 0.5f}, {0, 140.0f - 38.0f * i}, {960, 34});
        Image(o, ui_art::Rounded({960, 34}, 12, Color::Hex(0x2a1d66, 0.9f), Color::clear()));
        row.root.Reset(&o);
        Transform* t = &o.transform();
        row.rank.Reset(&Label(s, "daily-row-" + n + "-rank", t, {-400, 0}, "", 20, kTitle, 80));
        row.name.Reset(
            &Left(Label(s, "daily-row-" + n + "-name", t, {-190, 0}, "", 20, Color::white(), 300)));
        row.score.Reset(&Label(s, "daily-row-" + n + "-score", t, {90, 0}, "", 22, kTitle, 120));
        row.distance.Reset(
            &Label(s, "daily-row-" + n + "-distance", t, {230, 0}, "", 20, Color::white(), 140));
        row.watch.Reset(
            &TextButton(s, "btn-daily-watch-" + n, t, {400, 0}, {120, 30}, "WATCH", kButtonGo, 18));
        // Rows are switched one by one, so a page with fewer entries than rows can show just those
        // it fills.
        o.SetActive(false);
    }
    // Stands in the middle of the rows' area (row 4 is at -12), so a text here shares its space
    // with any rows shown.
    v.boardStatus.Reset(&Label(s, "txt-daily-board-status", p, {0, -10}, "", 26, kSoft, 900));
    v.prev.Reset(&TextButton(s, "btn-daily-board-prev", p, {-150, -255}, {110, 52}, "<", kButtonQuiet, 30));
    v.boardPage.Reset(&Label(s, "txt-daily-board-page", p, {0, -255}, "", 24, kSoft, 180));
    v.next.Reset(&TextButton(s, "btn-daily-board-next", p, {150, -255}, {110, 52}, ">", kButtonQuiet, 30));
    board.gameObject().SetActive(false);
}

void Entry(Scene& s, Transform* canvas, DailyView& v) {
    Transform& entry = Screen(s, "GUIDailyEntry", canvas, kDim);
    v.entry.Reset(&entry.gameObject());
    GameObject& panel = Panel(s, "daily-entry-panel", &entry, {0, 40}, {760, 340});
    Transform* p = &panel.transform();
    v.entryTitle.Reset(
        &Label(s, "txt-daily-entry-title", p, {0, 120}, "YOUR NAME ON THE BOARD", 38, kTitle, 720));
    GameObject& field = Rect(s, "daily-entry-field", p, {0.5f, 0.5f}, {0, 40}, {660, 70});
    Image(field, ui_art::Rounded({660, 70}, 20, kTrack, kPanelRim));
    // The label is a child of the field and 620 wide in its 660, which keeps 20 units free at
    // either end.
    v.entryField.Reset(
        &Left(Label(s, "txt-daily-entry-field", &field.transform(), {0, 0}, "", 32, Color::white(), 620)));
    v.entryHint.Reset(&Label(s, "txt-daily-entry-hint", p, {0, -28}, "", 22, kSoft, 720));
    TextButton(s, "btn-daily-entry-ok", p, {-140, -110}, {240, 72}, "OK", kButtonGo, 30);
    TextButton(s, "btn-daily-entry-cancel", p, {140, -110}, {240, 72}, "CANCEL", kButtonQuiet, 30);
    entry.gameObject().SetActive(false);
}

// The sorting order the screen under `t` draws with: what is added to it later draws with it,
// under the screens that cover it (Settings over the title), not over them.
int ScreenOrder(Transform* t) {
    const auto* drawn = t->gameObject().GetComponentInChildren<platform::UiImage>(true);
    // With no image to read from, the order in force is kept.
    return drawn ? drawn->sortingOrder : order;
}

}  // namespace

// A missing title or Settings is no error: its buttons are left out and their references in the
// view stay empty.
void BuildDailyScreens(Scene& s, Transform* canvas) {
    DailyView v;
    // The two branches below overwrite `order`. It is put back before Over, Board and Entry, or
    // these would draw with the order of whichever screen was found last.
    const int saved = order;
    if (Transform* portada = canvas->Find("GUIPortada")) {
        order = ScreenOrder(portada);
        // DAILY and the day's board (without a run first) on either side of PLAY.
        GameObject& b =
            TextButton(s, "btn-portada-daily", portada, {-290, -30}, {200, 84}, "DAILY", kButtonGold, 36);
        v.titleButton.Reset(&b);
        b.SetActive(false);
        GameObject& board =
            TextButton(s, "btn-portada-board", portada, {290, -30}, {200, 84}, "BOARD", kButtonQuiet, 34);
        v.titleBoard.Reset(&board);
        board.SetActive(false);
    }
    if (Transform* settings = canvas->Find("GUISettings"))
        if (Transform* panel = settings->Find("settings-panel")) {
            order = ScreenOrder(panel);
            GameObject& b = TextButton(s, "btn-settings-daily", panel, {0, -246}, {240, 60}, "DAILY SERVER",
                                       kButtonQuiet, 24);
            v.settingsButton.Reset(&b);
            b.SetActive(false);
        }
    order = saved;
    Over(s, canvas, v);
    Board(s, canvas, v);
    Entry(s, canvas, v);
    // Comes last because it is a copy: a reference set in `v` after this would not reach the
    // holder.
    canvas->gameObject().AddComponent<DailyHolder>().view = v;
}

// Null stands both for no canvas and for a canvas without the holder, so callers need a single
// test. Ask again after a scene load instead of keeping the pointer.
const DailyView* FindDailyScreens(Scene& s) {
    GameObject* canvas = s.Find("Canvas");
    auto* holder = canvas ? canvas->GetComponent<DailyHolder>() : nullptr;
    return holder ? &holder->view : nullptr;
}

}  // namespace scene
