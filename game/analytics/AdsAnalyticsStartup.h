#pragma once

namespace zr {
class ComponentRegistry;
}

namespace MardleLib {

// App setting: an ad format to show as soon as it can be, for looking at the
// ads ("rectangle", "interstitial", "rewarded"); empty for none.
inline constexpr const char* kDebugShowAdSetting = "debug_show_ad";

void RegisterAnalyticsComponents(zr::ComponentRegistry& registry);

// What the game's start does for ads and analytics: makes the analytics and
// ad managers when there are none, sets them up, gives the ad manager its
// pacing from the configuration sheet, routes its five streams to analytics
// and puts the banner background behind the banner. Safe to call again:
// managers that exist are left alone. With the setting below it also shows
// one ad format as soon as it is loaded.
void StartAdsAndAnalytics();

}  // namespace MardleLib
