#pragma once

namespace zr {
class ComponentRegistry;
}

namespace MardleLib {

void RegisterAnalyticsComponents(zr::ComponentRegistry& registry);

// What the game's start does for ads and analytics: makes the analytics and
// ad managers when there are none, sets them up, gives the ad manager its
// pacing from the configuration sheet, routes its five streams to analytics
// and puts the banner background behind the banner. Safe to call again:
// managers that exist are left alone.
void StartAdsAndAnalytics();

}  // namespace MardleLib
