/*
 * Translates the plug-in's feedback kinds into those of the haptics service. The public calls all
 * go through Ask(), which drops the request while the master switch is off.
 */
#include "game/util/feedback/HapticManager.h"

#include "engine/services/Haptics.h"
#include "engine/state/StateContext.h"

namespace HapticPlugin {
namespace {

using zr::services::HapticFeedback;

// Kept in the current state context and not in a plain static, so the switch belongs to that
// context and begins as on.
struct VibrateOn {
  bool on = true;
};
bool& VibrateOnNow() { return zr::StateContext::Current().Get<VibrateOn>().on; }

void Ask(HapticFeedback feedback) {
  if (HapticManager::isVibrateOn) zr::services::Haptics().Play(feedback);
}

}  // namespace

// The switch object holds no data itself; reading and assigning both reach the value in the state
// context, so copies of it would share one state.
HapticManager::VibrateSwitch::operator bool() const { return VibrateOnNow(); }

HapticManager::VibrateSwitch& HapticManager::VibrateSwitch::operator=(bool on) {
  VibrateOnNow() = on;
  return *this;
}

void HapticManager::Notification(NotificationFeedback feedback) {
  switch (feedback) {
    case NotificationFeedback::Success:
      return Ask(HapticFeedback::Success);
    case NotificationFeedback::Warning:
      return Ask(HapticFeedback::Warning);
    case NotificationFeedback::Error:
      return Ask(HapticFeedback::Error);
  }
}

// Midium is this enum's spelling and maps to the service's Medium.
void HapticManager::Impact(ImpactFeedback feedback) {
  switch (feedback) {
    case ImpactFeedback::Light:
      return Ask(HapticFeedback::Light);
    case ImpactFeedback::Midium:
      return Ask(HapticFeedback::Medium);
    case ImpactFeedback::Heavy:
      return Ask(HapticFeedback::Heavy);
  }
}

void HapticManager::Selection() { Ask(HapticFeedback::Selection); }
void HapticManager::TapButton() { Ask(HapticFeedback::TapButton); }

}  // namespace HapticPlugin
