/*
 * Sets up the adverts of a game: the simulated network with its look and its house ads, the
 * "AdsManager" object, the routing of scripted clicks and the "ads" state section.
 * InstallAdNetwork leaves the setup in two file-level variables and BuildAdsManager reads them
 * when it configures the first manager, so the install has to come before the first scene load.
 * Clicks and the state section look the network up in the host at each call, since a session
 * without simulated ads has none.
 */
#include "scene/AdsObjects.h"

#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdsDataSO.h"
#include "game/ads/AdsManager.h"
#include "game/ads/GDPR.h"
#include "game/flow/GameManager.h"
#include "game/frontend/GuiManager.h"
#include "game/frontend/SkinsManager.h"
#include "game/frontend/SongsManager.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/Host.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "scene/ScreenKit.h"
#include "scene/art/Art.h"
#include "scene/art/ArtUi.h"

namespace scene {

namespace {

// Which configuration the next "AdsManager" is built with (set by InstallAdNetwork).
bool adsOn = false;
// A JSON object here takes the place of ads.json; null, the default in AdsSetup, sends
// BuildAdsManager to the file.
nlohmann::json adsConfig;

// The adverts wear the screens' own panels and colours.
platform::ads::AdOverlay::Style AdStyle() {
    using platform::ads::AdOverlay;
    AdOverlay::Style st;
    st.card = ui_art::Rounded(AdOverlay::kCardSize, 32, kit::kPanel, kit::kPanelRim);
    st.banner = ui_art::Rounded(AdOverlay::kBannerSize, 24, kit::kPanel, kit::kPanelRim);
    // A radius of half the height rounds the ends fully: 20 on a tag 40 high gives a pill, while 6
    // on the 12 by 12 dot and 135 on the 270 by 270 halo give circles. Change size and radius
    // together.
    st.tag = ui_art::Rounded({330, 40}, 20, kit::kButtonGold, platform::Color::clear());
    st.closeOn = ui_art::IconButton(ui_art::Glyph::Close, kit::kButton);
    st.closeOff = ui_art::IconButton(ui_art::Glyph::Close, platform::Color::Hex(0x3a335c));
    st.dot = ui_art::Rounded({12, 12}, 6, platform::Color::white(), platform::Color::clear());
    st.halo =
        ui_art::Rounded({270, 270}, 135, platform::Color::Hex(0xffffff, 0.35f), platform::Color::clear());
    st.title = kit::kTitle;
    st.text = kit::kSoft;
    st.tagText = platform::Color::Hex(0x140c33);
    st.ringLit = kit::kBar;
    st.ringOut = platform::Color::Hex(0xffffff, 0.16f);
    return st;
}

}  // namespace

// What the house ads advertise: the songs and skins still locked, then tips for play. Asked
// before every load, so that the list follows the catalogues (they register after the ads
// objects are built) and what the player has unlocked since.
std::vector<platform::ads::HouseAd> HouseAds() {
    using platform::ads::HouseAd;
    // The list cannot come out empty, because the two tips at the end do not depend on the
    // catalogues. With three songs and two skins locked it holds 3 + 2 + 2 = 7 entries; with no
    // manager yet, or everything unlocked, it holds 2.
    std::vector<HouseAd> ads;
    if (auto* songs = game::SongsManager::instance())
        for (const game::SongDTO& s : songs->songs)
            if (!s.unlocked)
                ads.push_back({"New song: " + game::SongsManager::TitleOf(s.name),
                               "Catch the music pick-up in a run to unlock it", 0x7d3bd6,
                               ui_art::GlyphSprite(ui_art::Glyph::Note), 0xffe9a6});
    // A skin has no list picture when fewer balls were drawn than the catalogue has skins, so the
    // in-game ball stands in for it.
    if (auto* skins = game::SkinsManager::instance())
        for (const game::SkinDTO& s : skins->skins)
            if (!s.unlocked)
                ads.push_back({"New hero: " + game::SkinsManager::TitleOf(s.name),
                               "Skin pick-ups dress your balls in new colours", 0x2fd27a,
                               s.list_skin ? s.list_skin : s.game_skin, 0xffffff});
    ads.push_back({"Split to win", "A ball that eats enough particles splits in two", 0x2d7ad6,
                   Art::Get().ball(0), 0xffffff});
    ads.push_back({"Mind the spikes", "Pink ends a ball: one touch jumps them all over it", 0xff3d8b,
                   ui_art::GlyphSprite(ui_art::Glyph::Hero), 0xffffff});
    return ads;
}

// Both variables are set before the early return: a session without ads must still tell
// BuildAdsManager so, and a second game in the same process must not inherit the settings of the
// one before.
void InstallAdNetwork(platform::Host& host, const AdsSetup& ads) {
    adsOn = ads.sim;
    adsConfig = ads.config;
    if (!ads.sim) return;
    auto& network = host.AddService<platform::ads::AdNetwork>(ads.network);
    network.SetHouseAdSource(HouseAds);
    network.overlay().SetStyle(AdStyle());
}

void LoadAdsOverrides(game::AdsDataSO& data, const std::filesystem::path& file) {
    if (file.empty()) return;
    // The same limit as the preference file: a settings file has no reason to be larger.
    platform::BoundedRead read = platform::ReadBoundedFile(file, platform::Prefs::kMaxFileBytes);
    // Having no override file is an ordinary case, so it passes without a warning.
    if (read.status == platform::BoundedRead::Status::Absent) return;
    nlohmann::json j;
    // One string carries the outcome through reading, parsing and applying. Each step runs only
    // while it is empty, so the first failure skips the rest and gives a single warning.
    std::string error = read.error;
    if (error.empty()) error = platform::ParseJson(read.text, j);
    if (error.empty() && !data.ApplyJson(j, error)) error = "has a bad value: " + error;
    if (!error.empty())
        platform::Log::Warning(file.string() + " " + error +
                               "; using the game's own ad settings (fix or delete the file)");
}

platform::GameObject& BuildAdsManager(platform::Scene& s) {
    platform::GameObject& o = s.CreateObject("AdsManager");
    auto& manager = o.AddComponent<game::AdsManager>();
    auto& adapter = o.AddComponent<game::AdmobAdsManager>();
    o.AddComponent<game::GDPR>();
    manager.admobAds.Reset(&adapter);
    // The states are compared as text, so renaming one in GameManager means changing it here too.
    // Without a GameManager no run can be under way, and the answer is true.
    manager.idleCounts = [] {
        const game::GameManager* gm = game::GameManager::instance();
        if (!gm) return true;
        const std::string& state = gm->state();
        return state != "Live" && state != "Ending" && state != "Offer";
    };
    // Only the first copy is kept; later copies remove themselves and need no configuration.
    if (!game::AdsManager::Instance()) {
        // The manager and its adapter share this one settings object. A replay's recorded settings
        // win and ads.json is then not read, so that the watcher's own file cannot change the
        // replay; with no preference path there is no folder to look in, and the defaults stay.
        auto data = std::make_shared<game::AdsDataSO>();
        const auto& prefs = s.host().prefs().path();
        std::string error;
        if (adsConfig.is_object()) {
            if (!data->ApplyJson(adsConfig, error))
                platform::Log::Warning("the replay's ad settings have a bad value: " + error);
        } else if (!prefs.empty()) {
            LoadAdsOverrides(*data, prefs.parent_path() / "ads.json");
        }
        // Comes after both sources of settings, so that neither can leave ads enabled in a session
        // that has no network.
        if (!adsOn) data->_enableAds = false;
        manager.adsData = data;
        adapter.adsData = data;
        // The app-open ad greets a player on the loading or title screen, never a run.
        adapter.appOpenAllowed = [] {
            // Its settings or a picker may be open over the title: still the title.
            return !game::GuiManager::instance() || game::GuiManager::isPreloadShow ||
                   game::GuiManager::isPortadaShow;
        };
    }
    // On a reload this is the duplicate that removes itself, not the manager in use; code that
    // needs the manager later should ask AdsManager for its instance.
    return o;
}

// True means the click is used up, even when it was dropped with a warning; the caller handles it
// only on false. A click on some other button gives true while a full-screen ad is up and false
// otherwise.
bool RouteAdClick(platform::Host& host, const std::string& id) {
    auto* network = host.GetService<platform::ads::AdNetwork>();
    if (id == "btn-ad-close" || id == "btn-ad-click") {
        if (!network || !network->fullScreenShowing()) {
            platform::Log::Warning("click on \"" + id + "\" dropped: no ad is showing");
        } else if (id == "btn-ad-click") {
            // The warning is limited to clicks refused within kPressGuard of the ad's opening; a
            // later refusal is consumed without a word.
            if (!network->ClickShowing() && network->shownFor() < platform::ads::AdNetwork::kPressGuard)
                platform::Log::Warning("click on \"btn-ad-click\" dropped: the ad has only just opened");
        } else if (!network->CloseShowing()) {
            platform::Log::Warning("click on \"btn-ad-close\" dropped: the ad cannot be closed yet");
        }
        return true;
    }
    // Only ids that are not the ad's own get this far. Without a network they all pass through to
    // the caller.
    if (network && network->fullScreenShowing()) {
        platform::Log::Warning("click on \"" + id + "\" dropped: an ad is on the screen");
        return true;
    }
    return false;
}

void InstallAdsStateSection(platform::Host& host) {
    host.SetStateSection("ads", [&host] {
        game::AdsManager* m = game::AdsManager::instance();
        if (!m) return nlohmann::json();
        // The manager is looked up on each dump, not captured, and the section is null while there
        // is none.
        nlohmann::json j = {{"idleTime", m->idleTime()},
                            {"CanShowInter", m->CanShowInter},
                            {"CanShowReward", m->CanShowReward},
                            {"interCounter", m->interCounter()},
                            {"rewardCounter", m->rewardCounter()}};
        if (game::AdmobAdsManager* a = m->admobAds.get()) {
            j["showing"] = a->isAdShowing;
            j["held"] = {{"banner", a->_bannerView != nullptr},
                         {"interstitial", a->_interstitialAd != nullptr},
                         {"rewarded", a->_rewardedAd != nullptr},
                         {"app_open", a->appOpenAd != nullptr}};
        }
        if (m->adsData) j["flags"] = m->adsData->ToJson();
        auto* network = host.GetService<platform::ads::AdNetwork>();
        j["network"] = network ? "sim" : "off";
        if (network) {
            // Present only when "network" is "sim", so a reader has to allow for its absence. The
            // kind is asked for only while a full-screen ad shows and is an empty string
            // otherwise.
            j["onScreen"] = {
                {"fullScreen", network->fullScreenShowing()},
                {"kind", network->fullScreenShowing() ? platform::ads::KindName(network->showingKind()) : ""},
                {"shownFor", network->shownFor()},
                {"banner", network->bannerVisible()}};
        }
        return j;
    });
}

}  // namespace scene
