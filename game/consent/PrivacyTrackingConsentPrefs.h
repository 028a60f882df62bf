#pragma once
// The two consent keys of the persistent store. Every write is saved at once.
namespace Quor::PQuor {

class PrivacyTrackingConsentPrefs {
 public:
  static constexpr const char* TrackingApprovedPlayerPrefsKey = "57a7125d7d5249b5aa7c1d724b02eaeb";
  static constexpr const char* ConsentDialogShownPlayerPrefsKey = "679881c151864ffaa8fd30e091aeebdb";

  // 1 unless 0 is stored.
  static bool IsTrackingApproved();
  static void SetTrackingApproved(bool approved);
  // Whether the consent question has been settled (1 stored).
  static bool IsConsentDialogShown();
  static void SetConsentDialogShown();
};

}  // namespace Quor::PQuor
