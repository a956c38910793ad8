// The banner hides nothing: on every screen, at the window shapes the game supports, the
// pixels of every control (buttons and labels) are the same with the simulated network's
// banner up as with ads off. TICLES_SHOTS_DIR keeps the pictures with the banner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/ads/AdsDataSO.h"
#include "game/ads/AdsManager.h"
#include "game/flow/GameManager.h"
#include "game/frontend/GuiManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "scene/GameScene.h"

namespace {

// One picture with the controls measured on the same host right after it was drawn, so the
// rectangles and the pixels belong to the same frame.
struct Shot {
    platform::Image image;
    std::vector<std::pair<std::string, platform::ScreenRect>> controls;
    bool banner = false;
};

// What a screen's visitor does after start-up to bring it up.
struct ScreenCase {
    const char* name;
    std::function<void(platform::Host&, platform::ScriptedInput&)> reach;
};

void Frames(platform::Host& host, int n) {
    for (int i = 0; i < n; ++i) host.RunFrame();
}
// Calls the handler by button id, so no pointer position is involved and a click works the same at
// every window size. It needs a live GuiManager, which is why callers load the scene and run
// frames first.
void Click(const char* id) {
    game::GuiManager::instance()->OnButtonClick(id);
}
// A run that has ended with no spare life: the continue offer is up.
void ToOffer(platform::Host& host, platform::ScriptedInput& in) {
    Click("btnPortadaPlay");
    Frames(host, 3);
    // The press is scheduled for the frame count the host has reached, and the frames that follow
    // give the game time to take it. The run has to be under way before it can be ended below.
    in.PressAt(host.time().frameCount);
    Frames(host, 2);
    // Must come before EndGame: the offer is wanted here, not a spare life being spent.
    game::GameManager::instance()->lives = 0;
    game::GameManager::instance()->EndGame();
    Frames(host, 70);
}

// An object can be active and still invisible when a canvas group has faded it out, so both are
// checked.
bool Drawn(const platform::GameObject& o) {
    return o.activeInHierarchy() && platform::CanvasGroup::AlphaOf(o) > 0;
}

// Walks the tree depth first and records what it finds in `out`. Returning early drops the whole
// subtree, so children of a hidden panel or of a picker's content are never measured. A plain
// container is not recorded, but its children are still visited.
void Controls(const platform::GameObject& o, int w, int h, Shot& out) {
    if (!Drawn(o)) return;
    // The pickers' rows scroll under the header and footer on purpose; the list is not a control.
    if (o.name().find("-content") != std::string::npos || o.name() == "AdOverlay") return;
    const auto* r = o.GetComponent<platform::UiRect>();
    const auto* text = o.GetComponent<platform::Text>();
    const auto* button = o.GetComponent<platform::Button>();
    // A label with no text or a button with no id has nothing to show or press, so it does not
    // count.
    if (r && ((text && !text->text.empty()) || (button && !button->id.empty())))
        out.controls.emplace_back(o.name(), r->Resolve(w, h));
    for (platform::Transform* c : o.transform().children()) Controls(c->gameObject(), w, h, out);
}

// Builds a fresh game for each picture. Two calls that differ only in `sim` run the same steps for
// the same number of frames, so the pictures can be compared pixel by pixel.
Shot Take(bool sim, int w, int h, const ScreenCase& screen) {
    platform::Host host;
    auto& in = host.AddService<platform::ScriptedInput>();
    scene::Setup setup;
    setup.width = w;
    setup.height = h;
    setup.ads.sim = sim;
    scene::Install(host, setup);
    host.scene().LoadScene(scene::kGameSceneIndex);
    // The banner, without the app-open ad over it.
    if (auto* ads = game::AdsManager::instance()) ads->adsData->_enableOpened = false;
    Frames(host, 3);
    screen.reach(host, in);
    Frames(host, 3 * 60);  // the banner of the last load has loaded
    Shot shot;
    auto* renderer = host.GetService<platform::Renderer>();
    renderer->DrawScene(host.scene());
    shot.image = renderer->ReadPixels();
    // With no network found the flag keeps its default, false.
    if (auto* network = platform::ads::AdNetwork::Find()) shot.banner = network->bannerVisible();
    if (auto* canvas = host.scene().Find("Canvas")) Controls(*canvas, w, h, shot);
    if (const char* dir = std::getenv("TICLES_SHOTS_DIR"); dir && *dir && sim)
        shot.image.SavePng(std::string(dir) + "/banner-" + screen.name + "-" + std::to_string(w) + "x" +
                           std::to_string(h) + ".png");
    return shot;
}

// The share of the rectangle's pixels that differ between the two pictures.
double Changed(const platform::Image& a, const platform::Image& b, platform::ScreenRect r) {
    // The rectangle is cut to the picture, since a control may reach past the window, and its
    // edges are truncated to whole pixels. With x = 10.6 and w = 20 the loop covers columns 10 to
    // 29.
    int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    int x1 = std::min(a.width, static_cast<int>(r.x + r.w)),
        y1 = std::min(a.height, static_cast<int>(r.y + r.h));
    long long all = 0, changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            ++all;
            platform::Color32 p = a.At(x, y), q = b.At(x, y);
            // The comparison adds 1 for a pixel with any colour channel changed, however slightly;
            // alpha is ignored.
            changed += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    // A rectangle wholly outside the picture has no pixels to count and gives 0, which also avoids
    // dividing by zero.
    return all ? static_cast<double>(changed) / static_cast<double>(all) : 0;
}

// Takes each screen twice at each size, ads off and then simulated, and judges every control found
// in the simulated picture.
TEST(BannerSafeArea, NoControlOfAnyScreenChangesWhenTheBannerShows) {
    const ScreenCase screens[] = {
        {"title", [](platform::Host&, platform::ScriptedInput&) {}},
        {"songs", [](platform::Host& h, platform::ScriptedInput&) { Click("btn-go-songs"); }},
        {"skins", [](platform::Host& h, platform::ScriptedInput&) { Click("btn-go-skins"); }},
        {"settings", [](platform::Host&, platform::ScriptedInput&) { Click("btn-portada-settings"); }},
        {"info", [](platform::Host&, platform::ScriptedInput&) { Click("btn-portada-info"); }},
        {"hud",
         [](platform::Host& h, platform::ScriptedInput&) {
             Click("btnPortadaPlay");
             Frames(h, 3);
         }},
        {"pause",
         [](platform::Host& h, platform::ScriptedInput& in) {
             Click("btnPortadaPlay");
             Frames(h, 3);
             in.PressAt(h.time().frameCount);
             Frames(h, 2);
             Click("btnHudPause");
         }},
        {"continue", [](platform::Host& h, platform::ScriptedInput& in) { ToOffer(h, in); }},
        {"gameover",
         [](platform::Host& h, platform::ScriptedInput& in) {
             ToOffer(h, in);
             Click("btn-continue-close");
         }},
    };
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1280, 720}, Size{1920, 1080}, Size{720, 1280}}) {
        for (const ScreenCase& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(size.w) + "x" +
                         std::to_string(size.h));
            Shot off = Take(false, size.w, size.h, screen);
            Shot sim = Take(true, size.w, size.h, screen);
            // Without this check a banner that never appeared would leave two equal pictures, and
            // the comparison below would prove nothing.
            ASSERT_TRUE(sim.banner) << "the banner is up";
            ASSERT_FALSE(sim.controls.empty());
            platform::ScreenRect banner = platform::ads::AdOverlay::BannerRect(size.w, size.h);
            for (const auto& [name, rect] : sim.controls) {
                // A control matches only if name and rectangle are both equal, because a name
                // alone may occur more than once. Exact float comparison works as both were
                // resolved for the same window size. A control that moved when ads came on counts
                // as unmatched and takes the other branch.
                bool inBoth = false;
                for (const auto& [n, r] : off.controls)
                    inBoth = inBoth ||
                             (n == name && r.x == rect.x && r.y == rect.y && r.w == rect.w && r.h == rect.h);
                if (inBoth) {
                    // Exactly zero: a single differing pixel inside the rectangle fails.
                    EXPECT_EQ(Changed(off.image, sim.image, rect), 0) << name;
                } else {
                    // Only there with ads on (the rewarded continue): clear of the banner.
                    bool apart = rect.x + rect.w <= banner.x || rect.x >= banner.x + banner.w ||
                                 rect.y + rect.h <= banner.y;
                    // Left of, right of or above the banner counts as clear, and touching edges
                    // are allowed: a control with y = 600 and h = 50 passes against a banner whose
                    // top is at 650.
                    EXPECT_TRUE(apart) << name;
                }
            }
        }
    }
}

}  // namespace
