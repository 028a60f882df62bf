#pragma once
// The placeholder creatives the desktop ad service shows: made-up apps with
// an icon, a title, a line of copy and a call to action, drawn with the
// engine's interface parts at the size a phone would show them.
#include <functional>
#include <string>

#include "engine/math/Color.h"

namespace zr {
class SceneObject;
class Text;
}  // namespace zr

namespace zr::services {

// Sizes of the strip formats, in density-independent units.
inline constexpr float kBannerWidthDp = 320.f;
inline constexpr float kBannerHeightDp = 50.f;
inline constexpr float kRectangleWidthDp = 300.f;
inline constexpr float kRectangleHeightDp = 250.f;

struct AdCreative {
  const char* title;
  const char* copy;
  const char* callToAction;
  const char* initial;  // the letter on the icon
  Color top, bottom;    // the art's gradient
  Color accent;         // icon and button
};

// The n-th creative of a small rotating set.
const AdCreative& Creative(int n);

// A 320 x 50 strip named "Banner" at the bottom centre of `overlay`, with an
// "Install" button. Sizes are density-independent units times `density` pixels.
SceneObject* BuildBanner(SceneObject& overlay, float density, const AdCreative& creative,
                         const std::string& network, Color background, std::function<void()> onClick);

// A 300 x 250 rectangle named "Rectangle" at the bottom centre, with an "Install" button.
SceneObject* BuildRectangle(SceneObject& overlay, float density, const AdCreative& creative,
                            const std::string& network, std::function<void()> onClick);

struct FullScreenParts {
  SceneObject* root = nullptr;
  Text* countdown = nullptr;  // the countdown or timer text; its parent is the badge around it
  SceneObject* close = nullptr;
};

// A full-screen ad named `name` with "Install" and "Close" buttons. The
// interstitial's countdown is a round badge top right where the close button
// comes; the rewarded ad's timer is a pill top left.
FullScreenParts BuildFullScreenAd(SceneObject& overlay, float density, const char* name,
                                  const AdCreative& creative, const std::string& network,
                                  std::function<void()> onInstall, std::function<void()> onClose);

}  // namespace zr::services
