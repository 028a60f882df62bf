#pragma once
// Who asks for consent and where: the developer's name and links shown in
// the consent dialog, and the host of the publisher's consent service. A
// settings asset (resources/PrivacyTrackingDeveloperInfo.json); the app
// setting "consent_domain" overrides the host.
#include <string>
#include <string_view>

#include "engine/core/FieldVisitor.h"

namespace Quor::PQuor {

class PrivacyTrackingDeveloperInfo {
 public:
  static constexpr const char* NameSpecifier = "%D_NAME%";
  static constexpr const char* PrivacyPolicyUrlSpecifier = "%P_LINK%";
  static constexpr const char* TermsOfServiceUrlSpecifier = "%T_LINK%";
  static constexpr const char* DeveloperLinksFormat =
      "<line-height=110%><b>%D_NAME%</b><size=80%>\n<link=%T_LINK%><#0000FF><u>Terms of Service</u></link>\n"
      "<link=%P_LINK%><#0000FF><u>Privacy Policy</u></link><#000>";
  // The app setting that overrides _domain: a host name, or for a local
  // service a base URL ("http://127.0.0.1:8080/").
  static constexpr const char* DomainSetting = "consent_domain";

  // The asset at `path`; a missing or broken one is logged and leaves the defaults (no service).
  static PrivacyTrackingDeveloperInfo Load(std::string_view path);

  const std::string& name() const { return _name; }
  // The setting when it is set, else the asset's value.
  std::string domain() const;
  const std::string& privacyPolicyUrl() const { return _privacyPolicyUrl; }
  const std::string& termsOfServiceUrl() const { return _termsOfServiceUrl; }

  // "https://<domain>/apps/tracking/?nocache=<stamp>", stamp = the millisecond
  // part (0..999) of now. A domain given as a base URL keeps its scheme; plain
  // http only reaches a service on this machine or in a development build.
  // Empty when there is no usable service (why in *why).
  std::string TrackingUrl(int stamp, std::string* why = nullptr) const;
  std::string DebugTrackingUrl(int stamp) const;

  // `format` with every %D_NAME%, %P_LINK% and %T_LINK% replaced.
  std::string ApplyDeveloperInfoToDialogFormatText(std::string_view format) const;
  std::string GetDeveloperLinksText() const {
    return ApplyDeveloperInfoToDialogFormatText(DeveloperLinksFormat);
  }

  void Fields(zr::FieldVisitor& f);

  std::string _name;
  std::string _domain;
  std::string _privacyPolicyUrl;
  std::string _termsOfServiceUrl;
};

// Every `from` in `text` replaced by `to`.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace Quor::PQuor
