#pragma once

namespace App::Core::Const {

// The places a rewarded ad pays for, as sent with "watch_reward".
struct AnalyticsDefineKey {
  static constexpr const char* Skip = "skip";
  static constexpr const char* GetCoin = "get_coin";
  static constexpr const char* GetSkin = "get_skin";
};

}  // namespace App::Core::Const
