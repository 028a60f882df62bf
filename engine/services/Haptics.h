#pragma once
// The device's haptics: the few standard feedback kinds a phone offers
// (notifications, impacts, selection ticks). The game reaches the device
// through this interface; the desktop service rumbles a haptic device or a game
// controller when one is there and traces every feedback (DesktopHaptics.h);
// tests install a recording double.
#include <memory>

#include "engine/core/Enum.h"

namespace zr::services {

ZR_ENUM(HapticFeedback, int, Success, Warning, Error, Light, Medium, Heavy, Selection, TapButton)

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  // Plays one feedback now; returns at once (the device runs it on its own).
  virtual void Play(HapticFeedback feedback) = 0;
};

// The installed service (never null). Until one is installed it is a desktop
// service that looks for no device, so every feedback still reaches the trace.
// Installing null goes back to that default.
IHaptics& Haptics();
void InstallHaptics(std::shared_ptr<IHaptics> service);

}  // namespace zr::services
