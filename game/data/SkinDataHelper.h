#pragma once
#include <string>

#include "game/data/Define.h"

namespace App::Core::Data {

// The coin price rule of the extra skins and the prisoner-skin switch.
class SkinDataHelper {
 public:
  SkinDataHelper() = delete;

  // Price of the next coin skin of that body: 50, 100, 300, then 500 for the
  // fourth and every later purchase (counted under GetSkinBoughtIncrementKey).
  static int GetSkinPrice(Const::Define::kSkinBody skinType);
  // "buy_skin_<body>": the counter the skin list increments after each coin purchase.
  static std::string GetSkinBoughtIncrementKey(Const::Define::kSkinBody skinType);
  // The default skin (id 0) is shown as the prisoner when the sheet asks for it.
  static bool UseJailbreakSkin(int skinId);
};

}  // namespace App::Core::Data
