#pragma once
// The platform's tracking-authorisation prompt, as the launcher sees it.
// Absent on the desktop and on Android: AttRequired() is false there.
#include <functional>
#include <string>
#include <utility>

namespace Quor::ATT {

class IAtt {
 public:
  virtual ~IAtt() = default;
  // Shows the prompt; `done` gets whether tracking was authorised.
  virtual void ShowAtt(std::function<void(bool)> done) = 0;
};

class AttRequiredChecker {
 public:
  // True only where the platform's prompt is installed and asks to be shown.
  static bool AttRequired();
};

class AttStatusChecker {
 public:
  enum class Status { Unsupported = -1, NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
  static Status GetStatus();
  static bool AttApproved() { return GetStatus() == Status::Authorized; }
};

// The adapter on the ad mediation SDK: starts the SDK with its key and
// answers false, as this build never learns an authorisation from it.
class MaxAtt final : public IAtt {
 public:
  explicit MaxAtt(std::string sdkKey) : SdkKey(std::move(sdkKey)) {}
  void ShowAtt(std::function<void(bool)> done) override;
  std::string SdkKey;
};

}  // namespace Quor::ATT
