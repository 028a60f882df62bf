#pragma once
#include <string_view>

#include "engine/math/Color.h"

namespace MardleLib::Helper {

class ColorHelper {
 public:
  ColorHelper() = delete;

  // "#53D0FF" or "#53D0FF80" (also the short and named forms the engine's HTML
  // colour parser takes). A string the parser rejects gives opaque white.
  static zr::Color HexColor(std::string_view hexColorWithSharp);
};

}  // namespace MardleLib::Helper
