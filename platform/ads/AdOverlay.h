#pragma once
// How the simulated network's ads look: user-interface objects of their own, made on first
// use and kept across scene loads, drawn above everything else. A full-screen ad is a card
// over a dimmed game, with its countdown and a close button; the banner is a strip along the
// bottom edge, clear of the HUD and the pause button at the top.

#include "platform/ads/AdNetwork.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/UiRect.h"

namespace platform {
class GameObject;
class Host;
class Scene;
class Text;
class UiImage;
}  // namespace platform

namespace platform::ads {

class AdOverlay {
public:
    struct View {
        bool fullScreen = false;
        AdKind kind = AdKind::Interstitial;
        HouseAd creative;
        float shownFor = 0, closeAfter = 2, rewardAfter = 5;
        bool closable = false;
        bool banner = false;
        HouseAd bannerCreative;
    };
    static constexpr int kSortingOrder = 10000;  // above every screen of the game

    // Brings the objects in line with `view` (builds them the first time something shows).
    void Present(Scene& scene, const View& view);
    // The output's size in pixels (1280 x 720 without a renderer); kept for CloseCentre and CardCentre.
    void OutputSize(Host& host, int& width, int& height);
    bool HitClose(Vec2 p, int width, int height) const;
    bool HitCard(Vec2 p, int width, int height) const;
    bool CloseCentre(float& x, float& y) const;
    bool CardCentre(float& x, float& y) const;

    // The countdown line of a full-screen ad `t` seconds after it opened.
    static std::string CountdownText(AdKind kind, float t, float closeAfter, float rewardAfter);

private:
    void Build(Scene& scene);
    Ref<GameObject> root_, full_, banner_;
    Ref<UiRect> card_, close_;
    Ref<UiImage> cardImage_, closeImage_, bannerImage_;
    Ref<Text> tag_, headline_, body_, countdown_, closeLabel_, bannerText_;
    int width_ = 1280, height_ = 720;
};

}  // namespace platform::ads
