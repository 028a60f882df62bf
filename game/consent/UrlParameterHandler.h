#pragma once
// The opt-out deep link: when the app is opened (or comes back) through a
// link whose parameters hold "optout", the stored consent follows it and the
// question counts as settled. It takes effect at the next launch; the running
// tools are not touched.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace Quor::PQuor {

class UrlParameterHandler final : public zr::Component {
  ZR_COMPONENT(UrlParameterHandler)

 public:
  static constexpr const char* OptoutKey = "optout";

  // Reads the launch parameters and applies "optout" when present.
  void CheckUrlParameter();

  // "a=1&b&c=2" as {a: 1, c: 2}: pairs split at "&", each at "="; only
  // pieces of exactly two parts count, a later key replaces an earlier one.
  static std::map<std::string, std::string> ParseUrlParameter(std::string_view parameters);

 protected:
  void Awake() override;
  void Start() override { CheckUrlParameter(); }
};

// What the platform's deep-link class hands over (the command line's
// --url-params on the desktop).
class AndroidUrlParameterHandler {
 public:
  static std::string GetUrlParameter();
};

}  // namespace Quor::PQuor
