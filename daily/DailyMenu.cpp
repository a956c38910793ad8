/*
 * Runs the screens around a daily run: it gets the day's level, shows the result, takes the
 * player's name and the server's address, queues runs for sending and shows the board. FrameBegin
 * drives it each frame, handing over network answers, finding the screens and reading the keys,
 * while button presses and Escape end in OnButton. What the menu wants played or watched is left
 * in request_ until TakeRequest collects it. The screens may not be there yet, so the texts and
 * the state live in members and the panels are filled from them.
 */
#include "daily/DailyMenu.h"

#include <cmath>

#include "daily/DailyRules.h"
#include "game/frontend/InputControl.h"
#include "game/frontend/SongsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Utf8.h"
#include "platform/input/Keys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "replay/ReplayGame.h"
#include "replay/ReplayMenu.h"
#include "scene/DailyScreens.h"

namespace daily {

namespace {
constexpr size_t kMaxServerText = 200;  // bytes typed into the address field

// Chooses the buttons Bind subscribes to. rfind with position 0 can match only at the start, so it
// tests for the prefix.
bool IsMine(const std::string& id) {
    return id == "btn-portada-daily" || id == "btn-portada-board" || id == "btn-settings-daily" ||
           id.rfind("btn-daily-", 0) == 0;
}

// FrameBegin calls this every frame for the title's buttons; the comparison keeps an unchanged
// state from being set again.
void SetVisible(const platform::Ref<platform::GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

void SetText(const platform::Ref<platform::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

// Drops the last character (not the last byte) of `s`.
void PopChar(std::string& s) {
    // UTF-8 continuation bytes have the form 10xxxxxx. For "é" (C3 A9), A9 is removed and the loop
    // goes on; C3 is removed and ends it.
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xc0) != 0x80) break;
    }
}

// Counts the bytes that begin a character, so "é" counts as one although it takes two bytes.
int CountChars(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xc0) != 0x80;
    return n;
}
}  // namespace

// Returns the reason for a refusal, or an empty string on success. A refused text leaves the
// stored address as it was, an empty one removes it. The caller saves the preferences.
std::string SetServer(platform::Prefs& prefs, const std::string& text) {
    if (text.empty()) {
        prefs.DeleteKey(kServerKey);
        return {};
    }
    platform::net::Url url;
    if (std::string why = platform::net::ParseUrl(text, url); !why.empty()) return why;
    prefs.SetString(kServerKey, url.Text());
    return {};
}

DailyMenu::DailyMenu(Config config)
    : config_(std::move(config)),
      queue_(config_.queueFolder),
      http_(std::make_unique<platform::net::HttpClient>(config_.http)),
      sender_(std::make_unique<SubmitSender>(queue_, *http_)) {
    // Refusals left from before are held here, and RunOver shows them one at a time.
    for (std::string& n : queue_.TakeNotices()) notices_.push_back("a run was refused by the server: " + n);
    sender_->SetListener([this](const SubmitSender::Outcome& o) {
        if (o.kind == SubmitSender::Outcome::Sent)
            SetOverStatus("sent: run #" + std::to_string(o.id) +
                          " is checked by the server, then on the board");
        else if (o.kind == SubmitSender::Outcome::Refused)
            SetOverStatus("the server refused the run: " + o.error);
        else
            SetOverStatus("kept, to be sent later (" + o.error + ")");
    });
}

// The sender's answers must not reach a menu that is gone: the client goes first.
DailyMenu::~DailyMenu() {
    http_.reset();
}

// Gives sends under way up to three seconds, then delivers what has arrived, since no later
// FrameBegin may come to do it.
void DailyMenu::Finish() {
    constexpr double kFinishWait = 3;
    if (sender_->inFlight() == 0) return;
    http_->WaitIdle(kFinishWait);
    http_->Deliver();
}

// Reads the preference anew on each call, so a changed address counts at once. Before the first
// frame there is no host, and so no server; a stored text that does not parse also counts as none.
std::optional<platform::net::Url> DailyMenu::server() const {
    if (!host_) return std::nullopt;
    std::string text = host_->prefs().GetString(kServerKey);
    platform::net::Url url;
    if (text.empty() || !platform::net::ParseUrl(text, url).empty()) return std::nullopt;
    return url;
}

void DailyMenu::FrameBegin(platform::Host& host) {
    const bool first = host_ == nullptr;
    // Must be set before FlushQueue, which finds the server through host_.
    host_ = &host;
    if (first) FlushQueue();  // what waited since the last session goes now
    http_->Deliver();
    // While the screens are not found root_ stays empty, so the search is repeated on the next
    // frame.
    if (!root_) Bind(host);
    if (!view_) return;
    SetVisible(view_->titleButton, server().has_value());
    SetVisible(view_->titleBoard, server().has_value());
    ReadKeys(host);
}

void DailyMenu::Bind(platform::Host& host) {
    view_ = scene::FindDailyScreens(host.scene());
    if (!view_) return;
    root_ = view_->over;
    platform::GameObject* canvas = host.scene().Find("Canvas");
    // One handler serves all these buttons. Each subscription keeps its own copy of the id, which
    // is all OnButton needs.
    for (platform::Button* b : canvas->GetComponentsInChildren<platform::Button>(true))
        if (IsMine(b->id)) b->onClick.Subscribe([this, id = b->id] { OnButton(id); });
    SetVisible(view_->settingsButton, true);
}

// The open entry takes the keyboard; Escape closes what is on top, before the game reads it.
void DailyMenu::ReadKeys(platform::Host& host) {
    // A full-screen advert over these screens takes every key, Escape included.
    if (game::InputControl::AdOnScreen()) return;
    platform::PointerState& p = host.pointer();
    if (entry_ != Entry::None) {
        // Text goes in before the keys are read: a letter and a Backspace that arrive in the same
        // frame cancel out.
        Type(p.text);
        for (int k : p.keysDown) {
            if (k == '\b') {
                PopChar(typed_);
                // Adds nothing, but draws the shortened text.
                Type("");
            } else if (k == platform::Key::Return || k == platform::Key::KeypadEnter) {
                ConfirmEntry();
            } else if (k == platform::Key::Escape) {
                OnButton("btn-daily-entry-cancel");
            }
            // Enter or Escape may have closed the entry; the keys after it are dropped with the
            // rest below.
            if (entry_ == Entry::None) break;
        }
        // Emptied even if the entry has just closed, so that the game does not act on keys meant
        // for the entry.
        p.keysDown.clear();
        p.padDown.clear();
        p.text.clear();
        return;
    }
    // Each Escape closes one panel, the board before the result under it, and is then taken out of
    // the list. With neither open it stays there for the game.
    for (auto it = p.keysDown.begin(); it != p.keysDown.end();) {
        if (*it != platform::Key::Escape) {
            ++it;
            continue;
        }
        if (view_->board && view_->board->activeSelf())
            OnButton("btn-daily-board-close");
        else if (view_->over && view_->over->activeSelf())
            OnButton("btn-daily-back");
        else
            return;
        it = p.keysDown.erase(it);
    }
}

// Hands a request over once. Moving from it does not clear its kind, so without the reset the same
// request would be served again.
DailyMenu::Request DailyMenu::TakeRequest() {
    Request r = std::move(request_);
    request_ = {};
    return r;
}

void DailyMenu::FlushQueue() {
    if (auto url = server()) sender_->Flush(*url);
}

void DailyMenu::StartDaily() {
    auto url = server();
    // Until the answer comes, further presses of PLAY are ignored.
    if (!url || fetching_) return;
    FlushQueue();
    fetching_ = true;
    // Each outcome handled here ends in a Play request: the server's level if its answer holds up,
    // otherwise one picked locally.
    http_->Get(*url, "/v1/daily", [this](const platform::net::HttpResult& r) {
        fetching_ = false;
        DailyPick pick;
        std::string why = r.error;
        if (why.empty()) {
            // With exceptions turned off, a body that is not JSON gives a discarded value, which
            // is no object and so fails the test below.
            nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
            // The null default makes a missing field fail its type test instead of throwing. The
            // seed's range is tested before the cast, which would turn 4294967296 into 0.
            if (j.is_object() && j.value("day", nlohmann::json()).is_string() &&
                ParseDay(j["day"].get<std::string>()) &&
                j.value("seed", nlohmann::json()).is_number_unsigned() &&
                j["seed"].get<unsigned long long>() <= 0xffffffffULL &&
                j.value("song", nlohmann::json()).is_string()) {
                pick.day = j["day"].get<std::string>();
                pick.seed = static_cast<uint32_t>(j["seed"].get<unsigned long long>());
                pick.song = j["song"].get<std::string>();
                // A different version does not stop the run, it only leaves a note for the result
                // panel. An answer without "game" counts as the same version.
                if (j.value("game", replay::GameVersion()) != replay::GameVersion())
                    note_ = "the server plays version " + j.value("game", std::string()) +
                            ": its board will refuse this run";
            } else {
                why = "the server's answer to /v1/daily is not a day, a seed and a song";
            }
        }
        // Covers both a failed request and an unusable answer.
        if (!why.empty()) {
            pick = PickFor(Today(), config_.builtInSongs);
            platform::Log::Warning("the daily server cannot be reached (" + why +
                                   "): today's level was picked here");
            note_ = "offline: today's level was picked here";  // the panel's line: the log has why
        }
        // Kept besides the request because the board's query reads the day from here.
        pick_ = pick;
        request_ = {Request::Play, pick_, {}};
    });
}

// Copies the run, so that it can still be submitted after the caller's replay is gone, and allows
// one submission for it.
void DailyMenu::RunOver(const DailyPick& pick, const replay::Replay& run) {
    pick_ = pick;
    run_ = run;
    submitted_ = false;
    overStatus_ = note_;
    note_.clear();
    // A waiting refusal takes the place of the start note. With two waiting, the second is shown
    // after the next run.
    if (!notices_.empty()) {
        overStatus_ = notices_.front();
        notices_.pop_front();
    }
    ShowOver();
}

// A run that was left has no result to show; its start note must not appear under the next one.
void DailyMenu::RunLeft() {
    note_.clear();
    if (view_) SetVisible(view_->over, false);
}

void DailyMenu::ShowOver() {
    if (!view_ || !run_) return;
    SetVisible(view_->over, true);
    SetText(view_->overDay, pick_.day + " - " + game::SongsManager::TitleOf(pick_.song));
    SetText(view_->overScore, std::to_string(run_->score));
    SetText(view_->overDistance, replay::FormatDistance(run_->distance));
    // SUBMIT needs both a run not yet queued and a server to send it to.
    ShowSubmit(!submitted_ && server().has_value());
    SetOverStatus(overStatus_);
}

// Without SUBMIT, PLAY AGAIN takes the middle of the row instead of leaving a hole beside it.
void DailyMenu::ShowSubmit(bool show) {
    if (!view_) return;
    SetVisible(view_->submit, show);
    if (view_->again)
        if (auto* rect = view_->again->GetComponent<platform::UiRect>())
            rect->anchoredPosition.x = show ? 175.0f : 0.0f;
}

// The text is kept even without a panel, and ShowOver writes it out later.
void DailyMenu::SetOverStatus(const std::string& s) {
    overStatus_ = s;
    if (view_) SetText(view_->overStatus, s);
}

void DailyMenu::SetBoardStatus(const std::string& s) {
    boardStatus_ = s;
    if (view_) SetText(view_->boardStatus, s);
}

std::string DailyMenu::overStatus() const {
    return overStatus_;
}
std::string DailyMenu::boardStatus() const {
    return boardStatus_;
}

void DailyMenu::OpenEntry(Entry kind) {
    entry_ = kind;
    // Starts from the stored value, so the player edits it instead of typing it again.
    typed_ =
        kind == Entry::Server ? host_->prefs().GetString(kServerKey) : host_->prefs().GetString(kNameKey);
    entryHint_ = kind == Entry::Server ? "http:// or https:// and the server's address; empty: no daily runs"
                                       : "3 to 16 characters; Enter confirms, Escape cancels";
    if (!view_) return;
    SetText(view_->entryTitle, kind == Entry::Server ? "DAILY SERVER" : "YOUR NAME ON THE BOARD");
    SetVisible(view_->entry, true);
    // Draws the stored text and the hint.
    Type("");
}

// Adds the characters that fit and redraws the entry; an empty text only redraws.
void DailyMenu::Type(const std::string& text) {
    if (entry_ == Entry::None) return;
    for (size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        size_t n = platform::Utf8::Next(text, at, cp);
        if (n == 0) break;  // not text: the rest is dropped
        const bool control = cp < 0x20 || (cp >= 0x7f && cp <= 0x9f);
        // A name is limited in characters, an address in bytes. At 199 bytes "é" no longer fits,
        // but a following "a" still does.
        const bool room =
            entry_ == Entry::Name ? CountChars(typed_) < kMaxNameChars : typed_.size() + n <= kMaxServerText;
        if (!control && room) typed_.append(text, at, n);
        // Moves on past refused characters too; otherwise the loop would never end.
        at += n;
    }
    if (view_) {
        // The underscore is a cursor for the eye and never becomes part of typed_.
        SetText(view_->entryField, typed_ + "_");
        SetText(view_->entryHint, entryHint_);
    }
}

void DailyMenu::ConfirmEntry() {
    platform::Prefs& prefs = host_->prefs();
    std::string why;
    if (entry_ == Entry::Server) {
        why = SetServer(prefs, typed_);
    } else if ((why = CheckName(typed_)).empty()) {
        prefs.SetString(kNameKey, typed_);
    }
    // On a refusal the entry stays open with its text, and the reason replaces the hint.
    if (!why.empty()) {
        entryHint_ = why;
        Type("");
        return;
    }
    prefs.Save();
    // Remembered because entry_ is cleared before the last test. Confirming a name resumes the
    // submission that asked for it.
    const Entry was = entry_;
    entry_ = Entry::None;
    if (view_) SetVisible(view_->entry, false);
    if (was == Entry::Name) Submit();
}

void DailyMenu::Submit() {
    auto url = server();
    if (!run_ || submitted_ || !url) return;
    platform::Prefs& prefs = host_->prefs();
    const std::string name = prefs.GetString(kNameKey);
    // The run stays unsent meanwhile; ConfirmEntry calls Submit again once a valid name is stored.
    if (!CheckName(name).empty()) return OpenEntry(Entry::Name);
    std::string install = prefs.GetString(kInstallKey);
    // Made at the first submission and saved at once, so that later runs and board queries carry
    // the same id.
    if (!IsInstallId(install)) {
        install = NewInstallId();
        prefs.SetString(kInstallKey, install);
        prefs.Save();
    }
    std::string why;
    // The run is queued before anything is sent. If that fails, submitted_ stays false and SUBMIT
    // remains for another try.
    if (!queue_.Add(SubmissionBody(pick_.day, install, name, *run_), why)) {
        SetOverStatus("the run cannot be kept for sending: " + why);
        return;
    }
    submitted_ = true;
    ShowSubmit(false);
    // Written before Flush, so that it cannot replace an outcome the sender reports from there.
    SetOverStatus("sending...");
    sender_->Flush(*url);
}

void DailyMenu::OpenBoard() {
    auto url = server();
    if (!view_) return;
    SetVisible(view_->board, true);
    SetText(view_->boardTitle, "DAILY BOARD · " + pick_.day);
    SetText(view_->boardYou, "");
    // The old rows go at once, so the panel opens empty and not with an earlier board.
    rows_ = nlohmann::json::array();
    page_ = 0;
    FillBoard();
    if (!url) return SetBoardStatus("no daily server is set (Settings)");
    SetBoardStatus("loading the board...");
    // Closing and reopening the board while an answer is on its way sends no second request.
    if (boardLoading_) return;
    boardLoading_ = true;
    std::string path = "/v1/board?day=" + pick_.day;
    const std::string install = host_->prefs().GetString(kInstallKey);
    // Before the first submission there is no id, and the query names only the day.
    if (IsInstallId(install)) path += "&install=" + install;
    http_->Get(*url, path, [this](const platform::net::HttpResult& r) {
        // Cleared ahead of the early returns, so that a failed load can be tried again.
        boardLoading_ = false;
        if (!r.ok()) {
            // The reason names the address and can be long: the log keeps it, the panel fits.
            platform::Log::Warning("the daily board cannot be reached (" + r.error + ")");
            return SetBoardStatus("the board cannot be reached; try again later");
        }
        nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
        if (!j.is_object() || !j.value("rows", nlohmann::json()).is_array())
            return SetBoardStatus("the server's board is not a list of runs");
        // WatchRow reads the id without testing it, so rows lacking an integer id are left out
        // here.
        rows_ = nlohmann::json::array();
        for (const nlohmann::json& row : j["rows"])
            if (row.is_object() && row.value("id", nlohmann::json()).is_number_integer())
                rows_.push_back(row);
        SetBoardStatus(rows_.empty() ? "no runs on the board yet today" : "");
        // Missing for a player without a standing; the line is then emptied.
        const nlohmann::json you = j.value("you", nlohmann::json());
        if (view_)
            SetText(view_->boardYou, you.is_object() ? "YOUR BEST: #" + std::to_string(you.value("rank", 0)) +
                                                           ", score " + std::to_string(you.value("score", 0))
                                                     : "");
        FillBoard();
    });
}

void DailyMenu::FillBoard() {
    if (!view_) return;
    const int count = static_cast<int>(rows_.size());
    // Rounds up, with at least one page even for no runs: if a page held 10 rows, 21 runs would
    // give (21 + 9) / 10 = 3 pages.
    const int pages = std::max(1, (count + scene::kDailyBoardRows - 1) / scene::kDailyBoardRows);
    // Brings page_ back into range after a button's step or a shorter list, so callers need not
    // check it.
    page_ = std::clamp(page_, 0, pages - 1);
    for (int i = 0; i < scene::kDailyBoardRows; ++i) {
        const scene::DailyBoardRow& row = view_->rows[static_cast<size_t>(i)];
        // Index over all pages. It also supplies the rank, counted from 1, when a row has none.
        const int k = page_ * scene::kDailyBoardRows + i;
        SetVisible(row.root, k < count);
        if (k >= count) continue;
        const nlohmann::json& r = rows_[static_cast<size_t>(k)];
        SetText(row.rank, "#" + std::to_string(r.value("rank", k + 1)));
        SetText(row.name, platform::Utf8::Sanitize(r.value("name", std::string())));
        SetText(row.score, std::to_string(r.value("score", 0)));
        SetText(row.distance, replay::FormatDistance(r.value("distance", 0.0)));
    }
    SetText(view_->boardPage, count ? std::to_string(page_ + 1) + " / " + std::to_string(pages) : "");
    SetVisible(view_->prev, page_ > 0);
    SetVisible(view_->next, page_ + 1 < pages);
}

void DailyMenu::WatchRow(int i) {
    const size_t k = static_cast<size_t>(page_ * scene::kDailyBoardRows + i);
    auto url = server();
    // A negative i is tested by itself: on a later page, k would otherwise point at a valid row of
    // the page before.
    if (i < 0 || k >= rows_.size() || !url) return;
    const long long id = rows_[k]["id"].get<long long>();
    SetBoardStatus("downloading run #" + std::to_string(id) + "...");
    // The handler keeps the id and not the row, because rows_ may be replaced before the answer
    // arrives.
    http_->Get(
        *url, "/v1/runs/" + std::to_string(id) + "/replay", [this, id](const platform::net::HttpResult& r) {
            if (!r.ok())
                return SetBoardStatus("run #" + std::to_string(id) + " cannot be downloaded: " + r.error);
            replay::Replay run;
            std::string why = replay::ParseReplay(r.body, run);
            // A replay that parses must also pass the version check; the first reason found is
            // shown and nothing is requested.
            if (why.empty()) why = replay::CheckVersion(run, "run #" + std::to_string(id));
            if (!why.empty()) return SetBoardStatus(why);
            SetBoardStatus("");
            // The replay is moved into the request and waits there for TakeRequest.
            request_ = {Request::Watch, {}, std::move(run)};
        });
}

// The single place where a button's id becomes an action; ReadKeys also calls it for Escape.
void DailyMenu::OnButton(const std::string& id) {
    if (id == "btn-portada-daily" || id == "btn-daily-again") {
        if (view_) SetVisible(view_->over, false);
        StartDaily();
    } else if (id == "btn-settings-daily") {
        OpenEntry(Entry::Server);
    } else if (id == "btn-daily-submit") {
        Submit();
    } else if (id == "btn-daily-board") {
        OpenBoard();
    } else if (id == "btn-portada-board") {
        // From the title: today's board, before or without a run of today.
        if (pick_.day.empty()) pick_.day = DayText(Today());
        OpenBoard();
    } else if (id == "btn-daily-back") {
        if (view_) SetVisible(view_->over, false);
    } else if (id == "btn-daily-entry-ok") {
        ConfirmEntry();
    } else if (id == "btn-daily-entry-cancel") {
        // What was typed is dropped, as OpenEntry loads the stored value again. If a name was
        // asked for, the run stays unsent and can still be submitted.
        entry_ = Entry::None;
        if (view_) SetVisible(view_->entry, false);
    } else if (id == "btn-daily-board-close") {
        if (view_) SetVisible(view_->board, false);
    } else if (id == "btn-daily-board-prev") {
        // May step below zero; FillBoard clamps it.
        --page_;
        FillBoard();
    } else if (id == "btn-daily-board-next") {
        ++page_;
        FillBoard();
    } else if (id.rfind("btn-daily-watch-", 0) == 0) {
        // The prefix is 16 characters long, so "btn-daily-watch-3" gives row 3 of the page shown.
        WatchRow(std::atoi(id.c_str() + 16));
    }
}

}  // namespace daily
