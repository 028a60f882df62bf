/*
 * Plays short rumbles on one SDL device and traces each of them. Probe runs once at construction
 * and settles on a haptic device, a game controller or nothing; Play then turns a feedback kind
 * into motor levels for whichever was found. Devices plugged in later are not picked up. The
 * opened device and the SDL subsystems belong to Impl, whose destructor gives them back.
 */
#include "engine/services/DesktopHaptics.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"

namespace zr::services {
namespace {

// How each feedback feels as a rumble: the two motors of a controller (low
// frequency: heavy, high frequency: crisp) and the length. A single-motor
// haptic device takes the stronger of the two.
struct Rumble {
  float low, high;
  Uint32 ms;
};

// Levels run from 0 to 1 and lengths are in milliseconds. The switch has no default, so compilers
// that check enum switches can point out a new kind; a value outside the enum gets the short tick
// at the end.
Rumble RumbleOf(HapticFeedback feedback) {
  switch (feedback) {
    case HapticFeedback::Success:
      return {0.3f, 0.6f, 60};
    case HapticFeedback::Warning:
      return {0.5f, 0.6f, 100};
    case HapticFeedback::Error:
      return {0.8f, 0.8f, 160};
    case HapticFeedback::Light:
      return {0.0f, 0.35f, 25};
    case HapticFeedback::Medium:
      return {0.3f, 0.55f, 40};
    case HapticFeedback::Heavy:
      return {0.85f, 0.6f, 60};
    case HapticFeedback::Selection:
      return {0.0f, 0.2f, 12};
    case HapticFeedback::TapButton:
      return {0.0f, 0.3f, 18};
  }
  return {0.0f, 0.3f, 20};
}

// Scales a level to SDL's 16-bit range and truncates: 0.35 becomes 22937. The clamp comes first
// because converting an out-of-range float to an integer is undefined.
Uint16 Motor(float level) { return static_cast<Uint16>(std::clamp(level, 0.0f, 1.0f) * 0xFFFF); }

}  // namespace

struct DesktopHaptics::Impl {
  SDL_Haptic* haptic = nullptr;
  SDL_GameController* controller = nullptr;
  // Holds only subsystems whose start succeeded, so the destructor quits no more than was started
  // here and leaves other users of SDL alone.
  Uint32 subsystems = 0;  // the SDL subsystems this service started

  bool Start(Uint32 subsystem) {
    if (SDL_InitSubSystem(subsystem) != 0) return false;
    subsystems |= subsystem;
    return true;
  }

  void Probe() {
    if (Start(SDL_INIT_HAPTIC)) {
      for (int i = 0; i < SDL_NumHaptics() && !haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        // SDL needs the rumble effect initialised before it can be played, so a device counts as
        // found only when that works too. One that fails a check is closed and the search goes on.
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
          haptic = h;
          const char* name = SDL_HapticName(i);
          Log::Info(std::string("Haptics: rumble on the haptic device '") + (name ? name : "?") + "'");
        } else if (h) {
          SDL_HapticClose(h);
        }
      }
    }
    // The controller subsystem is not started at all when a haptic device was found.
    if (!haptic && Start(SDL_INIT_GAMECONTROLLER)) {
      for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
        // The index runs over all joysticks, and not each of them has a game-controller mapping.
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c) == SDL_TRUE) {
          controller = c;
          const char* name = SDL_GameControllerName(c);
          Log::Info(std::string("Haptics: rumble on the game controller '") + (name ? name : "?") + "'");
        } else if (c) {
          SDL_GameControllerClose(c);
        }
      }
    }
    if (!haptic && !controller)
      Log::Info("Haptics: no haptic device or rumble controller found; feedback goes to the trace only");
  }

  ~Impl() {
    // Devices are closed before their subsystems quit, since quitting would invalidate the
    // handles.
    if (haptic) SDL_HapticClose(haptic);
    if (controller) SDL_GameControllerClose(controller);
    if (subsystems) SDL_QuitSubSystem(subsystems);
  }
};

DesktopHaptics::DesktopHaptics(Devices devices) : _impl(std::make_unique<Impl>()) {
  if (devices == Devices::Probe)
    _impl->Probe();
  else
    Log::Info("Haptics: no device looked for (no window); feedback goes to the trace only");
}

DesktopHaptics::~DesktopHaptics() = default;

std::string_view DesktopHaptics::via() const {
  if (_impl->haptic) return "haptic";
  if (_impl->controller) return "controller";
  return "none";
}

// Heavy shows the difference between the devices: a haptic device plays one strength, 0.85, for 60
// ms, while a controller gets 0.85 on the low motor and 0.6 on the high one.
void DesktopHaptics::Play(HapticFeedback feedback) {
  const Rumble r = RumbleOf(feedback);
  // A failed rumble (device unplugged) costs nothing but the feel.
  if (_impl->haptic)
    SDL_HapticRumblePlay(_impl->haptic, std::max(r.low, r.high), r.ms);
  else if (_impl->controller)
    SDL_GameControllerRumble(_impl->controller, Motor(r.low), Motor(r.high), r.ms);
  // Checked first so that the fields are not built when tracing is off.
  if (Trace::enabled())
    Trace::Event("haptic", {{"feedback", Enum::Name(feedback)}, {"via", via()}});
}

}  // namespace zr::services
