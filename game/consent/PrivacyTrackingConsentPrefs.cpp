/*
 * Keeps two consent answers as 0/1 integers in PlayerPrefs; they are separate keys, so code that
 * settles the question has to write both.
 */
#include "game/consent/PrivacyTrackingConsentPrefs.h"

#include "engine/platform/PlayerPrefs.h"

namespace Quor::PQuor {

bool PrivacyTrackingConsentPrefs::IsTrackingApproved() {
  return zr::PlayerPrefs::GetInt(TrackingApprovedPlayerPrefsKey, 1) == 1;
}

void PrivacyTrackingConsentPrefs::SetTrackingApproved(bool approved) {
  zr::PlayerPrefs::SetInt(TrackingApprovedPlayerPrefsKey, approved ? 1 : 0);
  zr::PlayerPrefs::Save();
}

bool PrivacyTrackingConsentPrefs::IsConsentDialogShown() {
  return zr::PlayerPrefs::GetInt(ConsentDialogShownPlayerPrefsKey, 0) == 1;
}

// Takes no argument because this class can only mark the question as settled, not reopen it.
void PrivacyTrackingConsentPrefs::SetConsentDialogShown() {
  zr::PlayerPrefs::SetInt(ConsentDialogShownPlayerPrefsKey, 1);
  zr::PlayerPrefs::Save();
}

}  // namespace Quor::PQuor
