#pragma once
// The screen the game draws to. The backend (window, off-screen or headless)
// sets the native size; the game may render at a fraction of it (render
// scale). width()/height() are the size the game renders at, in pixels, which
// is also the space of touch positions (origin lower left, y up).
// The screen belongs to the current run (StateContext.h): a new engine starts
// at 540 x 960, scale 1, whole-screen safe area.
#include "engine/math/Rect.h"

namespace zr {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
 public:
  // The rendering size in pixels: the native size times the render scale, rounded.
  static int width();
  static int height();
  // The native size of the window or off-screen surface.
  static int nativeWidth();
  static int nativeHeight();
  // Dots per inch (a phone-like 326 by default; 0 would mean "unknown").
  static float dpi();
  // The part of the screen not covered by notches or rounded corners, in
  // rendering pixels. The whole screen unless a backend says otherwise.
  static Rect safeArea();
  static ScreenOrientation orientation();
  // Fraction of the native size to render at, in (0, 1]; values out of range are clamped.
  static float renderScale();

  // Called by the backends and by start-up code.
  static void SetNativeSize(int width, int height);
  static void SetRenderScale(float scale);
  // Equivalent of asking for a resolution: sets the render scale to width / nativeWidth.
  static void SetResolution(int width, int height);
  static void SetDpi(float dpi);
  // Relative to the native size, in native pixels; an empty rect means the whole screen.
  static void SetNativeSafeArea(Rect area);
  static void SetOrientation(ScreenOrientation orientation);
};

}  // namespace zr
