/*
 * Loads the developer's details, fills them into dialog text and builds the address of the consent
 * service. Load reads an asset into a new object; domain() picks the host, TrackingUrl checks it
 * and adds path and query, and DebugTrackingUrl extends that result. An unusable host gives an
 * empty string, so callers must test for it before making a request.
 */
#include "game/consent/PrivacyTrackingDeveloperInfo.h"

#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "game/data/RequestDataManager.h"

namespace Quor::PQuor {

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  // An empty `from` would match at every position without moving pos on, and the loop would not
  // end.
  if (from.empty()) return std::string(text);
  size_t pos = 0;
  // The search goes on behind each match and skips inserted text, so `to` may contain `from`:
  // "aaa" with "aa" replaced by "b" gives "ba".
  for (size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(text.substr(pos, hit - pos));
    out.append(to);
  }
  out.append(text.substr(pos));
  return out;
}

PrivacyTrackingDeveloperInfo PrivacyTrackingDeveloperInfo::Load(std::string_view path) {
  PrivacyTrackingDeveloperInfo info;
  zr::Resources::LoadAsset(path, info);  // failures are logged by the loader, the defaults stay
  return info;
}

std::string PrivacyTrackingDeveloperInfo::domain() const {
  if (zr::Settings::Has(DomainSetting)) {
    std::string set = zr::Settings::Get(DomainSetting);
    // A setting defined as "" counts as not set, so the asset's host still applies.
    if (!set.empty()) return set;
  }
  return _domain;
}

std::string PrivacyTrackingDeveloperInfo::TrackingUrl(int stamp, std::string* why) const {
  std::string d = domain();
  const std::string query = "apps/tracking/?nocache=" + std::to_string(stamp);
  if (d.empty()) {
    if (why) *why = "no consent service is configured";
    return "";
  }
  if (d.find("://") == std::string::npos) {
    // A host name, nothing more: a path, a query or a user part would change where the request goes.
    if (d.find_first_of("/?#@ \t\r\n") != std::string::npos) {
      if (why) *why = "the consent domain '" + d + "' is not a host name";
      return "";
    }
    return "https://" + d + "/" + query;
  }
  if (!App::Core::Manager::DataServerUrlAllowed(d, zr::Application::isDevelopmentBuild())) {
    if (why) *why = "plain http is only used for a consent service on this machine or in development builds";
    return "";
  }
  // The path is appended below; behind a "?" or "#" it would become part of the query or fragment.
  if (d.find_first_of("?#") != std::string::npos) {
    if (why) *why = "the consent service URL must not carry a query";
    return "";
  }
  if (d.back() != '/') d += '/';
  return d + query;
}

std::string PrivacyTrackingDeveloperInfo::DebugTrackingUrl(int stamp) const {
  const std::string url = TrackingUrl(stamp);
  // "&" fits because a URL that is not empty already ends in the nocache query.
  return url.empty() ? url : url + "&debug_area=FR";
}

std::string PrivacyTrackingDeveloperInfo::ApplyDeveloperInfoToDialogFormatText(
    std::string_view format) const {
  std::string text = ReplaceAll(format, NameSpecifier, _name);
  text = ReplaceAll(text, PrivacyPolicyUrlSpecifier, _privacyPolicyUrl);
  return ReplaceAll(text, TermsOfServiceUrlSpecifier, _termsOfServiceUrl);
}

void PrivacyTrackingDeveloperInfo::Fields(zr::FieldVisitor& f) {
  f("_name", _name);
  f("_domain", _domain);
  f("_privacyPolicyUrl", _privacyPolicyUrl);
  f("_termsOfServiceUrl", _termsOfServiceUrl);
}

}  // namespace Quor::PQuor
