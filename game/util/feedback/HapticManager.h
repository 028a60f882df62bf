#pragma once
// The haptic plug-in's entry point: the standard feedback kinds, passed to the
// device's haptics service while vibration is allowed at this level.
namespace HapticPlugin {

enum class NotificationFeedback : int { Success = 0, Warning = 1, Error = 2 };
enum class ImpactFeedback : int { Light = 0, Midium = 1, Heavy = 2 };

class HapticManager {
 public:
  HapticManager() = delete;

  // The plug-in's own master switch, apart from the player's vibration
  // setting: read and assigned like a bool, on at the start of every run.
  class VibrateSwitch {
   public:
    operator bool() const;
    VibrateSwitch& operator=(bool on);
  };
  static inline VibrateSwitch isVibrateOn;

  static void Notification(NotificationFeedback feedback);
  static void Impact(ImpactFeedback feedback);
  static void Selection();
  static void TapButton();
  static bool IsSupport() { return true; }
};

}  // namespace HapticPlugin
