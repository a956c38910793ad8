#include "platform/ads/AdOverlay.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace platform::ads {

namespace {

GameObject& Rect(Scene& s, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& o = s.CreateObject(name, parent);
    auto& r = o.AddComponent<UiRect>();
    r.Anchor(anchor);
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

UiImage& Fill(GameObject& o, Color c, int order) {
    auto& img = o.AddComponent<UiImage>();
    img.color = c;
    img.sortingOrder = order;
    return img;
}

Text& Label(Scene& s, const char* name, Transform* parent, Vec2 pos, float size, Color c, int order,
            Vec2 box = {700, 0}) {
    GameObject& o = Rect(s, name, parent, {0.5f, 0.5f}, pos, {box.x, box.y > 0 ? box.y : size * 1.4f});
    auto& t = o.AddComponent<Text>();
    t.fontSize = size;
    t.color = c;
    t.sortingOrder = order;
    return t;
}

}  // namespace

std::string AdOverlay::CountdownText(AdKind kind, float t, float closeAfter, float rewardAfter) {
    auto secs = [](float left) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, left)))); };
    if (kind == AdKind::Rewarded)
        return t < rewardAfter ? "reward in " + secs(rewardAfter - t) + " s" : "reward earned: close the ad";
    return t < closeAfter ? "close in " + secs(closeAfter - t) + " s" : "you may close the ad";
}

void AdOverlay::Build(Scene& s) {
    const int z = kSortingOrder;
    GameObject& root = s.CreateObject("AdOverlay");
    s.DontDestroyOnLoad(root);
    auto& rr = root.AddComponent<UiRect>();
    rr.anchorMin = {0, 0};
    rr.anchorMax = {1, 1};
    rr.sizeDelta = {0, 0};
    root_.Reset(&root);

    GameObject& full = s.CreateObject("AdFullScreen", &root.transform());
    auto& fr = full.AddComponent<UiRect>();
    fr.anchorMin = {0, 0};
    fr.anchorMax = {1, 1};
    fr.sizeDelta = {0, 0};
    Fill(full, Color::Hex(0x000000, 0.78f), z);  // the game stays visible, dimmed, behind
    full_.Reset(&full);

    GameObject& card = Rect(s, "AdCard", &full.transform(), {0.5f, 0.5f}, {0, 0}, {820, 500});
    cardImage_.Reset(&Fill(card, Color::Hex(0x3b2d7a), z + 1));
    card_.Reset(card.GetComponent<UiRect>());
    tag_.Reset(
        &Label(s, "AdTag", &card.transform(), {-200, 215}, 22, Color::Hex(0xffe9a6), z + 2, {380, 34}));
    tag_->alignment = TextAnchor::Left;
    tag_->text = "AD";
    headline_.Reset(&Label(s, "AdHeadline", &card.transform(), {0, 90}, 52, Color::white(), z + 2));
    body_.Reset(&Label(s, "AdBody", &card.transform(), {0, 10}, 28, Color::Hex(0xe4e0ff), z + 2));
    countdown_.Reset(&Label(s, "AdCountdown", &card.transform(), {0, -170}, 30, Color::Hex(0xffe9a6), z + 2));

    GameObject& close = Rect(s, "AdClose", &card.transform(), {0.5f, 0.5f}, {370, 210}, {64, 64});
    closeImage_.Reset(&Fill(close, Color::Hex(0x140c33), z + 3));
    close_.Reset(close.GetComponent<UiRect>());
    closeLabel_.Reset(
        &Label(s, "AdCloseLabel", &close.transform(), {0, 0}, 34, Color::white(), z + 4, {64, 64}));
    closeLabel_->text = "X";

    // The banner: the standard 320 x 50 strip at a phone's density, on the bottom edge, far
    // from the HUD's score and buttons along the top.
    GameObject& banner = Rect(s, "AdBanner", &root.transform(), {0.5f, 0}, {0, 0}, {560, 80});
    bannerImage_.Reset(&Fill(banner, Color::Hex(0x3b2d7a), z - 10));
    bannerText_.Reset(
        &Label(s, "AdBannerText", &banner.transform(), {0, 0}, 26, Color::white(), z - 9, {540, 70}));
    banner_.Reset(&banner);
}

void AdOverlay::Present(Scene& scene, const View& v) {
    if (!root_) {
        if (!v.fullScreen && !v.banner) return;
        Build(scene);
    }
    if (full_->activeSelf() != v.fullScreen) full_->SetActive(v.fullScreen);
    if (v.fullScreen) {
        cardImage_->color = Color::Hex(v.creative.colour);
        tag_->text = v.kind == AdKind::Rewarded ? "AD - REWARD: ONE LIFE" : "AD";
        headline_->text = v.creative.headline;
        body_->text = v.creative.body;
        countdown_->text = CountdownText(v.kind, v.shownFor, v.closeAfter, v.rewardAfter);
        // The close button looks dead until it works.
        closeImage_->color = v.closable ? Color::Hex(0xff3d8b) : Color::Hex(0x140c33, 0.6f);
        closeLabel_->color = v.closable ? Color::white() : Color::Hex(0x8a84b8);
    }
    if (banner_->activeSelf() != v.banner) banner_->SetActive(v.banner);
    if (v.banner) {
        bannerImage_->color = Color::Hex(v.bannerCreative.colour);
        bannerText_->text = "AD  " + v.bannerCreative.headline;
    }
}

void AdOverlay::OutputSize(Host& host, int& width, int& height) {
    if (auto* r = host.GetService<Renderer>()) {
        width = r->width();
        height = r->height();
    }
    width_ = width;
    height_ = height;
}

bool AdOverlay::HitClose(Vec2 p, int w, int h) const {
    return close_ && close_->Resolve(w, h).Contains(p);
}
bool AdOverlay::HitCard(Vec2 p, int w, int h) const {
    return card_ && card_->Resolve(w, h).Contains(p) && !HitClose(p, w, h);
}

namespace {
bool Centre(const Ref<UiRect>& rect, int w, int h, float& x, float& y) {
    if (!rect) return false;
    ScreenRect r = rect->Resolve(w, h);
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
    return true;
}
}  // namespace

bool AdOverlay::CloseCentre(float& x, float& y) const {
    return Centre(close_, width_, height_, x, y);
}
bool AdOverlay::CardCentre(float& x, float& y) const {
    return Centre(card_, width_, height_, x, y);
}

}  // namespace platform::ads
