/*
 * Holds the native size, render scale, dots per inch, safe area and orientation of the current
 * run's screen, and derives the rendering size from them. Setters store native values and getters
 * apply the scale when called, so a new size or scale shows at once in width(), height() and
 * safeArea(). SetResolution() goes through SetRenderScale(), which keeps the scale in range.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/state/StateContext.h"

namespace zr {
namespace {

struct ScreenState {
  int nativeWidth = 540;
  int nativeHeight = 960;
  float renderScale = 1.0f;
  float dpi = 326.0f;
  Rect nativeSafeArea{};
  ScreenOrientation orientation = ScreenOrientation::Portrait;
};

ScreenState& State() { return StateContext::Current().Get<ScreenState>(); }

// Rounds to the nearest pixel with a floor of 1: a native 5 at scale 0.05 gives 0.25, which
// becomes 1.
int Scaled(int native) { return std::max(1, static_cast<int>(std::lround(native * State().renderScale))); }

}  // namespace

int Screen::width() { return Scaled(State().nativeWidth); }
int Screen::height() { return Scaled(State().nativeHeight); }
int Screen::nativeWidth() { return State().nativeWidth; }
int Screen::nativeHeight() { return State().nativeHeight; }
float Screen::dpi() { return State().dpi; }
ScreenOrientation Screen::orientation() { return State().orientation; }
float Screen::renderScale() { return State().renderScale; }

Rect Screen::safeArea() {
  const ScreenState& s = State();
  if (s.nativeSafeArea.width <= 0.0f || s.nativeSafeArea.height <= 0.0f) {
    return Rect(0.0f, 0.0f, static_cast<float>(width()), static_cast<float>(height()));
  }
  const float k = s.renderScale;
  return Rect(s.nativeSafeArea.x * k, s.nativeSafeArea.y * k, s.nativeSafeArea.width * k, s.nativeSafeArea.height * k);
}

void Screen::SetNativeSize(int width, int height) {
  State().nativeWidth = std::max(1, width);
  State().nativeHeight = std::max(1, height);
}

void Screen::SetRenderScale(float scale) {
  // std::clamp would let NaN through, so it is replaced first.
  if (!std::isfinite(scale)) scale = 1.0f;
  State().renderScale = std::clamp(scale, 0.05f, 1.0f);
}

void Screen::SetResolution(int width, [[maybe_unused]] int height) {
  // The height is ignored and the native proportions stay: width 270 on a native 540 gives scale
  // 0.5 for both sides.
  SetRenderScale(static_cast<float>(width) / static_cast<float>(State().nativeWidth));
}

void Screen::SetDpi(float dpi) { State().dpi = std::isfinite(dpi) && dpi > 0.0f ? dpi : 326.0f; }
void Screen::SetNativeSafeArea(Rect area) { State().nativeSafeArea = area; }
void Screen::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }

}  // namespace zr
