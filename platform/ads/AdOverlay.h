#pragma once
// How the simulated network's ads look: user-interface objects of their own, made on first
// use and kept across scene loads, drawn above everything else. A full-screen ad is a card
// over a dimmed game: an "AD" tag, the creative's picture, headline and body, a countdown
// line, and a close button inside a ring of dots that go out as its countdown runs (the
// button looks dead until it works). The banner is a strip along the bottom edge, clear of
// the HUD and the pause button at the top; screens keep their controls above kBannerHeight.
//
// The pictures come from the game (SetStyle), so that the ads wear its panels and colours;
// without a style they are flat rectangles.

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/UiRect.h"

namespace platform {
class GameObject;
class Host;
class Scene;
class Sprite;
class Text;
class UiImage;
}  // namespace platform

namespace platform::ads {

class AdOverlay {
public:
    // The banner strip, in the canvas's reference pixels.
    static constexpr Vec2 kBannerSize{560, 80};
    static constexpr int kSortingOrder = 10000;  // above every screen of the game
    static constexpr int kRingDots = 24;

    struct Style {
        std::shared_ptr<Sprite> card;      // the full-screen card (kCardSize)
        std::shared_ptr<Sprite> banner;    // the strip (kBannerSize)
        std::shared_ptr<Sprite> tag;       // the "AD" pill
        std::shared_ptr<Sprite> closeOn;   // the close button once it works
        std::shared_ptr<Sprite> closeOff;  // and before
        std::shared_ptr<Sprite> dot;       // one dot of the countdown ring
        std::shared_ptr<Sprite> halo;      // behind the creative's picture
        Color title = Color::white(), text = Color::white(), tagText = Color::Hex(0x140c33);
        Color ringLit = Color::Hex(0xffd23d), ringOut = Color::Hex(0xffffff, 0.18f);
    };
    static constexpr Vec2 kCardSize{820, 500};

    struct View {
        bool fullScreen = false;
        AdKind kind = AdKind::Interstitial;
        HouseAd creative;
        float shownFor = 0, closeAfter = 2, rewardAfter = 5;
        bool closable = false;
        bool banner = false;
        HouseAd bannerCreative;
    };

    void SetStyle(Style style);
    // Brings the objects in line with `view` (builds them the first time something shows).
    void Present(Scene& scene, const View& view);
    // The output's size in pixels (1280 x 720 without a renderer); kept for CloseCentre and CardCentre.
    void OutputSize(Host& host, int& width, int& height);
    bool HitClose(Vec2 p, int width, int height) const;
    bool HitCard(Vec2 p, int width, int height) const;
    bool CloseCentre(float& x, float& y) const;
    bool CardCentre(float& x, float& y) const;
    // The banner's rectangle on an output of that size (whether it shows or not).
    static ScreenRect BannerRect(int width, int height);

    // The countdown line of a full-screen ad `t` seconds after it opened.
    static std::string CountdownText(AdKind kind, float t, float closeAfter, float rewardAfter);
    // The share of the ring still lit `t` seconds after the ad opened (1 at the start, 0 when
    // the close button works, or for a rewarded ad when the reward is earned).
    static float RingLeft(AdKind kind, float t, float closeAfter, float rewardAfter);

private:
    void Build(Scene& scene);
    Style style_;
    Ref<GameObject> root_, full_, banner_;
    Ref<UiRect> card_, close_, bannerRect_;
    Ref<UiImage> cardImage_, accent_, art_, closeImage_, bannerImage_, bannerAccent_, bannerArt_;
    Ref<Text> tag_, headline_, body_, countdown_, bannerText_;
    std::vector<Ref<UiImage>> ring_;
    int width_ = 1280, height_ = 720;
};

}  // namespace platform::ads
