/*
 * Wraps the platform's tracking-authorisation service, where a null service pointer means there is
 * no prompt, so it is tested before use.
 */
#include "game/consent/Att.h"

#include "engine/services/PrivacyTracking.h"

namespace Quor::ATT {

bool AttRequiredChecker::AttRequired() {
  const auto* prompt = zr::services::TrackingAuthorization();
  return prompt && prompt->Required();
}

AttStatusChecker::Status AttStatusChecker::GetStatus() {
  return zr::services::TrackingAuthorization() ? Status::NotDetermined : Status::Unsupported;
}

void MaxAtt::ShowAtt(std::function<void(bool)> done) {
  auto* prompt = zr::services::TrackingAuthorization();
  // Answers at once, since a caller that waits for `done`, as the launcher does, would otherwise
  // wait for ever.
  if (!prompt) {
    if (done) done(false);
    return;
  }
  prompt->Request([done = std::move(done)](bool) {
    if (done) done(false);
  });
}

}  // namespace Quor::ATT
