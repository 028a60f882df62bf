/*
 * Turns the text of a launch link into a stored consent decision. CheckUrlParameter fetches the
 * text, trims it, parses it into a table and looks up one key; without that key the stored values
 * stay untouched. The helpers return views into the caller's text, so that text must outlive them,
 * while the table holds its own copies.
 */
#include "game/consent/UrlParameterHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/services/DeepLink.h"
#include "game/consent/PrivacyTrackingConsentPrefs.h"

namespace Quor::PQuor {
namespace {

// Gives one piece more than there are separators, empty ones included: "a&&b" becomes "a", "" and
// "b", and an empty text one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text that is all blanks ends here; substr would throw on npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string AndroidUrlParameterHandler::GetUrlParameter() { return zr::services::LaunchUrlParameter(); }

void UrlParameterHandler::Awake() {
  if (auto* engine = zr::Engine::TryCurrent()) engine->scenes().DontDestroyOnLoad(sceneObject());
}

std::map<std::string, std::string> UrlParameterHandler::ParseUrlParameter(std::string_view parameters) {
  std::map<std::string, std::string> table;
  for (std::string_view pair : Split(parameters, '&')) {
    const auto pieces = Split(pair, '=');
    // "a=" has two pieces and stores an empty value; "a=b=c" has three and is dropped.
    if (pieces.size() == 2) table[std::string(pieces[0])] = std::string(pieces[1]);
  }
  return table;
}

void UrlParameterHandler::CheckUrlParameter() {
  const std::string parameters = AndroidUrlParameterHandler::GetUrlParameter();
  const std::string_view trimmed = Trim(parameters);
  if (trimmed.empty()) return;
  zr::Log::Info("#QuorL: URLスキーム起動 : " + parameters);
  const auto table = ParseUrlParameter(trimmed);
  const auto it = table.find(OptoutKey);
  if (it == table.end()) return;
  // "optout=1" stores approval 0; another value, such as "optout=0", stores 1.
  const bool optOut = it->second == "1";
  zr::Log::Info(optOut ? "#QuorL: Optout" : "#QuorL: Optin");
  PrivacyTrackingConsentPrefs::SetTrackingApproved(!optOut);
  PrivacyTrackingConsentPrefs::SetConsentDialogShown();
  zr::Trace::Event("consent_link", {{"opt_in", !optOut}});
}

}  // namespace Quor::PQuor
