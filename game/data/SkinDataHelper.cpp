/*
 * Prices the next coin skin of a body by its purchase count and decides when the prisoner look
 * applies.
 */
#include "game/data/SkinDataHelper.h"

#include <array>

#include "game/data/ConfigManager.h"
#include "game/data/PlayerPrefKeys.h"
#include "game/data/UserDataHelper.h"

namespace App::Core::Data {

int SkinDataHelper::GetSkinPrice(Const::Define::kSkinBody skinType) {
  static constexpr std::array<int, 4> kPrices = {50, 100, 300, 500};
  const int bought = UserDataHelper::GetAnalyticsCount(GetSkinBoughtIncrementKey(skinType));
  if (bought <= 0) return kPrices.front();  // a negative count can only be a damaged store
  // The count is the index of the next price: 1 bought gives 100, 3 gives 500, and from 4 on
  // back() keeps it at 500.
  return bought < static_cast<int>(kPrices.size()) ? kPrices[static_cast<size_t>(bought)] : kPrices.back();
}

std::string SkinDataHelper::GetSkinBoughtIncrementKey(Const::Define::kSkinBody skinType) {
  return "buy_skin_" + PlayerPrefKeys::BodyName(skinType);
}

bool SkinDataHelper::UseJailbreakSkin(int skinId) {
  // The configuration is consulted for skin 0 alone.
  return skinId == 0 && Manager::ConfigManager::I().GetUseJailbreakSkin();
}

}  // namespace App::Core::Data
