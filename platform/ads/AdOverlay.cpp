/*
 * Turns a View, a plain snapshot of what the ads should show, into interface objects. The first
 * Present with something to show runs Build, which makes one root with two separate children, the
 * full-screen ad and the banner; later calls write texts, colours and sprites into those same
 * objects through the stored references. Input goes the other way: OutputSize gives the pixel
 * size, and HitClose and HitCard resolve the button and the card at a given size and test a point
 * against them. CountdownText, RingLeft and BannerRect are plain calculations that need no
 * objects.
 */
#include "platform/ads/AdOverlay.h"

#include <algorithm>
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

UiImage& Fill(GameObject& o, Color c, int order, std::shared_ptr<Sprite> sprite = nullptr) {
    auto& img = o.AddComponent<UiImage>();
    img.color = c;
    img.sortingOrder = order;
    img.sprite = std::move(sprite);
    return img;
}

Text& Label(Scene& s, const char* name, Transform* parent, Vec2 pos, float size, Color c, int order, Vec2 box,
            TextAnchor align = TextAnchor::Center) {
    // A box height of 0 asks for the height of one line, 1.4 times the font size: a font of 20
    // gets 28.
    GameObject& o = Rect(s, name, parent, {0.5f, 0.5f}, pos, {box.x, box.y > 0 ? box.y : size * 1.4f});
    auto& t = o.AddComponent<Text>();
    t.fontSize = size;
    t.color = c;
    t.sortingOrder = order;
    t.alignment = align;
    return t;
}

Color Rgb(uint32_t hex, float a = 1) {
    return Color::Hex(hex, a);
}

// Where things sit on the card (reference pixels from its centre).
constexpr Vec2 kArtAt{-235, 10};
constexpr float kArtSize = 230;
constexpr Vec2 kCloseAt{350, 190};
constexpr float kCloseSize = 60;
constexpr float kRingRadius = 46;

}  // namespace

std::string AdOverlay::CountdownText(AdKind kind, float t, float closeAfter, float rewardAfter) {
    // Rounds up, so that part of a second still counts as one: at t = 1.2 with closeAfter = 2, 0.8
    // s is left and the line reads "close in 1 s".
    auto secs = [](float left) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, left)))); };
    // A rewarded ad counts towards its reward alone; closeAfter plays no part in its text here,
    // nor in its ring in RingLeft.
    if (kind == AdKind::Rewarded)
        return t < rewardAfter ? "reward in " + secs(rewardAfter - t) + " s" : "reward earned: close the ad";
    return t < closeAfter ? "close in " + secs(closeAfter - t) + " s" : "you may close the ad";
}

float AdOverlay::RingLeft(AdKind kind, float t, float closeAfter, float rewardAfter) {
    float span = kind == AdKind::Rewarded ? rewardAfter : closeAfter;
    // A span of zero or less has already run out; returning here also keeps zero out of the
    // division below.
    if (span <= 0) return 0;
    // With a span of 5 at t = 2 this gives 1 - 2/5 = 0.6. Past the end the quotient exceeds 1 and
    // the clamp holds the result at 0.
    return std::clamp(1 - t / span, 0.0f, 1.0f);
}

// Set the style before the first Present that shows something: Build reads the text colours and
// most sprites once, and Present does not apply them again.
void AdOverlay::SetStyle(Style style) {
    style_ = std::move(style);
}

void AdOverlay::Build(Scene& s) {
    // Layers are offsets from z: the dimmer 0, the card 1, the accent and the tag pill 2, the
    // picture and texts 3, the close button and ring 4. The banner uses -10 to -8, so an open
    // full-screen ad dims it along with the game.
    const int z = kSortingOrder;
    const bool styled = style_.card != nullptr;
    GameObject& root = s.CreateObject("AdOverlay");
    s.DontDestroyOnLoad(root);
    auto& rr = root.AddComponent<UiRect>();
    // Anchors on opposite corners with no extra size make the rectangle fill its parent whatever
    // the output's size.
    rr.anchorMin = {0, 0};
    rr.anchorMax = {1, 1};
    rr.sizeDelta = {0, 0};
    root_.Reset(&root);

    GameObject& full = s.CreateObject("AdFullScreen", &root.transform());
    auto& fr = full.AddComponent<UiRect>();
    fr.anchorMin = {0, 0};
    fr.anchorMax = {1, 1};
    fr.sizeDelta = {0, 0};
    Fill(full, Rgb(0x05030f, 0.8f), z);  // the game stays visible, dimmed, behind
    full_.Reset(&full);

    GameObject& card = Rect(s, "AdCard", &full.transform(), {0.5f, 0.5f}, {0, 0}, kCardSize);
    // White leaves a sprite's own colours as drawn. Without a style the flat colour is just a
    // start: Present replaces it with the creative's.
    cardImage_.Reset(&Fill(card, styled ? Color::white() : Rgb(0x3b2d7a), z + 1, style_.card));
    card_.Reset(card.GetComponent<UiRect>());
    Transform* c = &card.transform();
    // A band of the creative's own colour behind its picture: the card is the game's, the
    // accent is the advertised song's or skin's.
    GameObject& accent = Rect(s, "AdAccent", c, {0.5f, 0.5f}, kArtAt, {kArtSize + 40, kArtSize + 40});
    accent_.Reset(&Fill(accent, Color::white(), z + 2, style_.halo));
    GameObject& art = Rect(s, "AdArt", c, {0.5f, 0.5f}, kArtAt, {kArtSize * 0.7f, kArtSize * 0.7f});
    art_.Reset(&Fill(art, Color::white(), z + 3));

    // The pill starts with no width, since that depends on the kind of ad, and Present sets it.
    // The pivot in the top left corner keeps that corner in place while the pill widens to the
    // right.
    GameObject& tag = Rect(s, "AdTag", c, {0, 1}, {36, -34}, {0, 40});
    tag.GetComponent<UiRect>()->pivot = {0, 1};
    Fill(tag, styled ? Color::white() : Rgb(0xffe9a6), z + 2, style_.tag);
    tag_.Reset(&Label(s, "AdTagText", &tag.transform(), {0, 0}, 24, style_.tagText, z + 3, {0, 40}));
    // Stretches the text box across the pill, so a new pill width needs no second change here.
    tag_->gameObject().GetComponent<UiRect>()->anchorMin = {0, 0.5f};
    tag_->gameObject().GetComponent<UiRect>()->anchorMax = {1, 0.5f};

    headline_.Reset(
        &Label(s, "AdHeadline", c, {120, 60}, 42, style_.title, z + 3, {500, 110}, TextAnchor::Left));
    body_.Reset(&Label(s, "AdBody", c, {120, -30}, 21, style_.text, z + 3, {500, 70}, TextAnchor::Left));
    countdown_.Reset(
        &Label(s, "AdCountdown", c, {120, -170}, 26, style_.ringLit, z + 3, {500, 40}, TextAnchor::Left));

    GameObject& close = Rect(s, "AdClose", c, {0.5f, 0.5f}, kCloseAt, {kCloseSize, kCloseSize});
    closeImage_.Reset(&Fill(close, Color::white(), z + 4, style_.closeOff));
    close_.Reset(close.GetComponent<UiRect>());
    for (int i = 0; i < kRingDots; ++i) {
        // Clockwise from the top, as a clock hand runs out.
        float a = 3.14159265f * (0.5f - 2.0f * static_cast<float>(i) / kRingDots);
        // Dot 0 lands at the top, (350, 236), and dot 6 a quarter turn on, at (396, 190). Present
        // relies on this order, as it lights the dots by index.
        Vec2 at{kCloseAt.x + kRingRadius * std::cos(a), kCloseAt.y + kRingRadius * std::sin(a)};
        GameObject& dot = Rect(s, "AdRingDot", c, {0.5f, 0.5f}, at, {9, 9});
        ring_.emplace_back(&Fill(dot, style_.ringLit, z + 4, style_.dot));
    }

    // The banner: the standard 320 x 50 strip at a phone's density, on the bottom edge, far
    // from the HUD's score and buttons along the top.
    GameObject& banner = Rect(s, "AdBanner", &root.transform(), {0.5f, 0}, {0, 0}, kBannerSize);
    bannerImage_.Reset(&Fill(banner, styled ? Color::white() : Rgb(0x3b2d7a), z - 10, style_.banner));
    bannerRect_.Reset(banner.GetComponent<UiRect>());
    Transform* b = &banner.transform();
    GameObject& bannerTag = Rect(s, "AdBannerTag", b, {0, 0.5f}, {18, 0}, {56, 30});
    bannerTag.GetComponent<UiRect>()->pivot = {0, 0.5f};
    Fill(bannerTag, styled ? Color::white() : Rgb(0xffe9a6), z - 9, style_.tag);
    Label(s, "AdBannerTagText", &bannerTag.transform(), {0, 0}, 18, style_.tagText, z - 8, {56, 30}).text =
        "AD";
    GameObject& bannerAccent = Rect(s, "AdBannerAccent", b, {0, 0.5f}, {116, 0}, {64, 64});
    bannerAccent_.Reset(&Fill(bannerAccent, Color::white(), z - 9, style_.halo));
    GameObject& bannerArt = Rect(s, "AdBannerArt", b, {0, 0.5f}, {116, 0}, {48, 48});
    bannerArt_.Reset(&Fill(bannerArt, Color::white(), z - 8));
    bannerText_.Reset(
        &Label(s, "AdBannerText", b, {100, 0}, 24, style_.title, z - 8, {320, 60}, TextAnchor::Left));
    banner_.Reset(&banner);
}

void AdOverlay::Present(Scene& scene, const View& v) {
    if (!root_) {
        // Nothing is built while no ad shows, so a game without ads gets no overlay objects.
        if (!v.fullScreen && !v.banner) return;
        Build(scene);
    }
    // Passes on changes only, so presenting the same View every frame does not switch the object
    // again. While it is hidden its contents are left as they were; the call that shows it
    // rewrites them below.
    if (full_->activeSelf() != v.fullScreen) full_->SetActive(v.fullScreen);
    if (v.fullScreen) {
        const HouseAd& ad = v.creative;
        if (!style_.card) cardImage_->color = Rgb(ad.colour);
        accent_->color = Rgb(ad.colour);
        art_->sprite = ad.art;
        // A creative without a picture gets a clear colour, as an image with no sprite would
        // otherwise be drawn as a plain rectangle.
        art_->color = ad.art ? Rgb(ad.artTint) : Color::clear();
        tag_->text = v.kind == AdKind::Rewarded ? "AD  -  WATCH FOR A LIFE" : "AD";
        // The longer rewarded wording gets a smaller font as well as a wider pill.
        tag_->fontSize = v.kind == AdKind::Rewarded ? 20.0f : 24.0f;
        // The pill fits its words.
        tag_->gameObject().transform().parent()->gameObject().GetComponent<UiRect>()->sizeDelta.x =
            v.kind == AdKind::Rewarded ? 330.0f : 64.0f;
        headline_->text = ad.headline;
        body_->text = ad.body;
        countdown_->text = CountdownText(v.kind, v.shownFor, v.closeAfter, v.rewardAfter);
        // The close button looks dead until it works.
        if (style_.closeOn) {
            // The style's closeOn decides the method: with it the sprite is swapped and the tint
            // stays white, without it the colour alone tells the two states apart.
            closeImage_->sprite = v.closable ? style_.closeOn : style_.closeOff;
            closeImage_->color = Color::white();
        } else {
            closeImage_->color = v.closable ? Rgb(0xff3d8b) : Rgb(0x140c33, 0.6f);
        }
        float left = RingLeft(v.kind, v.shownFor, v.closeAfter, v.rewardAfter);
        // Rounding up keeps a last dot lit until the time has fully passed: a share of 0.6 is 14.4
        // of 24 dots, so 15 are lit. The highest indices go out first.
        int lit = static_cast<int>(std::ceil(left * kRingDots));
        for (int i = 0; i < static_cast<int>(ring_.size()); ++i)
            ring_[i]->color = i < lit ? style_.ringLit : style_.ringOut;
    }
    if (banner_->activeSelf() != v.banner) banner_->SetActive(v.banner);
    if (v.banner) {
        const HouseAd& ad = v.bannerCreative;
        if (!style_.banner) bannerImage_->color = Rgb(ad.colour);
        bannerAccent_->color = Rgb(ad.colour);
        bannerArt_->sprite = ad.art;
        bannerArt_->color = ad.art ? Rgb(ad.artTint) : Color::clear();
        bannerText_->text = ad.headline;
    }
}

void AdOverlay::OutputSize(Host& host, int& width, int& height) {
    // Without a renderer the caller's values stand, so width and height must be set before the
    // call; they are also what is remembered below.
    if (auto* r = host.GetService<Renderer>()) {
        width = r->width();
        height = r->height();
    }
    width_ = width;
    height_ = height;
}

bool AdOverlay::HitClose(Vec2 p, int w, int h) const {
    if (!close_) return false;
    // A finger's width around the button counts: the ring is part of it.
    ScreenRect r = close_->Resolve(w, h);
    // Resolve has already scaled the button, so the margin scales too. In reference pixels 60
    // grows by 24 on each side to 108, reaching 54 from the centre, while the ring's dots end at
    // 46 + 4.5 = 50.5.
    float grow = r.w * 0.4f;
    return ScreenRect{r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow}.Contains(p);
}
bool AdOverlay::HitCard(Vec2 p, int w, int h) const {
    // The close button lies on the card, so its enlarged area is taken out: a press that just
    // misses the button does not count as one on the ad.
    return card_ && card_->Resolve(w, h).Contains(p) && !HitClose(p, w, h);
}

ScreenRect AdOverlay::BannerRect(int w, int h) {
    // Works from the constants alone, so it answers before Build has run. At a scale of 1 on 1280
    // x 720 the strip starts at x = (1280 - 560) / 2 = 360 and y = 640, with y counted downwards.
    float s = CanvasScale(w, h);
    float bw = kBannerSize.x * s, bh = kBannerSize.y * s;
    return {(static_cast<float>(w) - bw) / 2, static_cast<float>(h) - bh, bw, bh};
}

namespace {
bool Centre(const Ref<UiRect>& rect, int w, int h, float& x, float& y) {
    // Before Build there is no rectangle: x and y stay untouched and the caller must look at the
    // result.
    if (!rect) return false;
    ScreenRect r = rect->Resolve(w, h);
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
    return true;
}
}  // namespace

bool AdOverlay::CloseCentre(float& x, float& y) const {
    // Uses the size from the last OutputSize call, so after a resize that must run first for the
    // centre to be right.
    return Centre(close_, width_, height_, x, y);
}
bool AdOverlay::CardCentre(float& x, float& y) const {
    return Centre(card_, width_, height_, x, y);
}

}  // namespace platform::ads
