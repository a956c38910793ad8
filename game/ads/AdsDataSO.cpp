/*
 * Turns a JSON object into checked changes to the ads configuration, and writes part of that
 * configuration back as JSON. A table maps each accepted key to a function that checks one value
 * and stores it, so the range rules live there and the loop that applies them knows no field by
 * name. Such a function returns an empty string on success, otherwise a phrase that completes
 * "must be ..." in the error text.
 */
#include "game/ads/AdsDataSO.h"

#include <functional>
#include <map>

#include "platform/ads/AdNetwork.h"
#include "platform/core/JsonText.h"

namespace game {

namespace {

// One entry per field: reads the field into a copy, or says what is wrong with the value.
using Setter = std::function<std::string(AdsDataSO&, const nlohmann::json&)>;

// Captures only the member pointer, so one table entry serves whichever object it is handed, here
// the working copy.
Setter Bool(bool AdsDataSO::*f) {
    return [f](AdsDataSO& d, const nlohmann::json& v) -> std::string {
        if (!v.is_boolean()) return "true or false";
        d.*f = v.get<bool>();
        return {};
    };
}
Setter Seconds(float AdsDataSO::*f) {
    return [f](AdsDataSO& d, const nlohmann::json& v) -> std::string {
        // The type test comes first because `get<double>` throws on a string or boolean. Both ends
        // are accepted: 0 and 86400 pass, -1 does not.
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 86400)
            return "a number of seconds from 0 to 86400";
        d.*f = v.get<float>();
        return {};
    };
}
Setter Unit(std::string AdsDataSO::*f) {
    return [f](AdsDataSO& d, const nlohmann::json& v) -> std::string {
        if (!v.is_string() || !platform::ads::AdNetwork::IsValidUnitId(v.get<std::string>()))
            return "an ad unit id like \"" + std::string(platform::ads::AdNetwork::kUnitPrefix) +
                   "0000000000000000/0000000000\"";
        d.*f = v.get<std::string>();
        return {};
    };
}

const std::map<std::string, Setter>& Setters() {
    static const std::map<std::string, Setter> table = {
        {"_interstitialAdInterval",
         [](AdsDataSO& d, const nlohmann::json& v) -> std::string {
             // A value written as 20.0 is refused, since the JSON library holds it as floating
             // point. The range is tested as `long long`, so 3000000000 is turned away before the
             // narrowing to `int`.
             if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000000)
                 return "a whole number from 0";
             d._interstitialAdInterval = v.get<int>();
             return {};
         }},
        {"_minDelayBetweenInterstitial", Seconds(&AdsDataSO::_minDelayBetweenInterstitial)},
        {"_rewardedAdFrequency",
         [](AdsDataSO& d, const nlohmann::json& v) -> std::string {
             if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) return "a number from 0 to 1";
             d._rewardedAdFrequency = v.get<float>();
             return {};
         }},
        {"_minDelayBetweenRewarded", Seconds(&AdsDataSO::_minDelayBetweenRewarded)},
        {"_GDPR", Bool(&AdsDataSO::_GDPR)},
        {"_adsType",
         [](AdsDataSO& d, const nlohmann::json& v) -> std::string {
             // Comparing JSON values of different types gives false instead of throwing, so no
             // type test is needed.
             if (!(v == 0 || v == "Admob")) return "0 or \"Admob\"";
             d._adsType = AdsType::Admob;
             return {};
         }},
        {"_enableAds", Bool(&AdsDataSO::_enableAds)},
        {"_enableBanner", Bool(&AdsDataSO::_enableBanner)},
        {"_enableInterstitial", Bool(&AdsDataSO::_enableInterstitial)},
        {"_enableOpened", Bool(&AdsDataSO::_enableOpened)},
        {"_enableRewarded", Bool(&AdsDataSO::_enableRewarded)},
        {"controlBanner", Bool(&AdsDataSO::controlBanner)},
        {"controlInterstitial", Bool(&AdsDataSO::controlInterstitial)},
        {"controlRewarded", Bool(&AdsDataSO::controlRewarded)},
        {"AndroidIdBanner", Unit(&AdsDataSO::AndroidIdBanner)},
        {"AndroidIdInterstitial", Unit(&AdsDataSO::AndroidIdInterstitial)},
        {"AndroidIdReward", Unit(&AdsDataSO::AndroidIdReward)},
        {"AndroidIdRewardInterstitial", Unit(&AdsDataSO::AndroidIdRewardInterstitial)},
        {"AndroidIdOpenApp", Unit(&AdsDataSO::AndroidIdOpenApp)},
        {"AndroidIdNative", Unit(&AdsDataSO::AndroidIdNative)},
        {"IOSIdBanner", Unit(&AdsDataSO::IOSIdBanner)},
        {"IOSIdInterstitial", Unit(&AdsDataSO::IOSIdInterstitial)},
        {"IOSIdReward", Unit(&AdsDataSO::IOSIdReward)},
        {"IOSIdRewardInterstitial", Unit(&AdsDataSO::IOSIdRewardInterstitial)},
        {"IOSIdOpenApp", Unit(&AdsDataSO::IOSIdOpenApp)},
        {"IOSIdNative", Unit(&AdsDataSO::IOSIdNative)},
    };
    return table;
}

}  // namespace

// An empty object succeeds and changes nothing. On success `error` keeps whatever it held before.
bool AdsDataSO::ApplyJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "expected a JSON object of field names and values";
        return false;
    }
    // Values land in a copy, assigned back only after the last key passes. With `_enableAds` false
    // and `_minDelayBetweenInterstitial` -1, the copy takes the first, the second returns an
    // error, and this object still has its old `_enableAds`.
    AdsDataSO copy = *this;
    for (auto& [key, value] : j.items()) {
        auto it = Setters().find(key);
        if (it == Setters().end()) {
            error = "unknown setting " + platform::Quoted(key);
            return false;
        }
        std::string want = it->second(copy, value);
        if (!want.empty()) {
            error = platform::Quoted(key) + " must be " + want + ", got " + platform::Shown(value);
            return false;
        }
    }
    *this = copy;
    return true;
}

// Covers the two delays and the five `_enable` flags, not the whole asset. Each key must also stay
// in the setter table, or `ApplyJson` would refuse this output as an unknown setting.
nlohmann::json AdsDataSO::ToJson() const {
    return {{"_minDelayBetweenInterstitial", _minDelayBetweenInterstitial},
            {"_minDelayBetweenRewarded", _minDelayBetweenRewarded},
            {"_enableAds", _enableAds},
            {"_enableBanner", _enableBanner},
            {"_enableInterstitial", _enableInterstitial},
            {"_enableOpened", _enableOpened},
            {"_enableRewarded", _enableRewarded}};
}

}  // namespace game
