#pragma once
// Haptics on the desktop: a rumble on SDL's first haptic device that can
// rumble, or else on the first game controller with rumble motors. Devices
// are looked for once, when the service is made, and the development log says
// which one is used (or that there is none). Every feedback is traced as a
// "haptic" event, with or without a device, so headless runs show them.
#include <memory>
#include <string_view>

#include "engine/services/Haptics.h"

namespace zr::services {

class DesktopHaptics final : public IHaptics {
 public:
  enum class Devices {
    None,  // look for nothing: trace only (headless runs, tests)
    Probe  // open SDL's haptic and game-controller subsystems and look
  };

  explicit DesktopHaptics(Devices devices);
  ~DesktopHaptics() override;
  DesktopHaptics(const DesktopHaptics&) = delete;
  DesktopHaptics& operator=(const DesktopHaptics&) = delete;

  void Play(HapticFeedback feedback) override;

  // What the feedback goes through: "haptic", "controller" or "none".
  std::string_view via() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace zr::services
