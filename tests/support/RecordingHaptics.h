#pragma once
#include <memory>
#include <vector>

#include "engine/services/Haptics.h"

namespace zr::test {

// The device's haptics as a list of what was asked for.
class RecordingHaptics final : public services::IHaptics {
 public:
  void Play(services::HapticFeedback feedback) override { played.push_back(feedback); }
  std::vector<services::HapticFeedback> played;
};

// Installs a RecordingHaptics for its lifetime, then the default service again.
class ScopedRecordingHaptics {
 public:
  ScopedRecordingHaptics() : _haptics(std::make_shared<RecordingHaptics>()) { services::InstallHaptics(_haptics); }
  ~ScopedRecordingHaptics() { services::InstallHaptics(nullptr); }
  ScopedRecordingHaptics(const ScopedRecordingHaptics&) = delete;
  ScopedRecordingHaptics& operator=(const ScopedRecordingHaptics&) = delete;

  std::vector<services::HapticFeedback>& played() { return _haptics->played; }

 private:
  std::shared_ptr<RecordingHaptics> _haptics;
};

}  // namespace zr::test
