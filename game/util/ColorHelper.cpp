/*
 * Parses an HTML colour string and falls back to opaque white with a logged warning, so a bad
 * string never stops the caller.
 */
#include "game/util/ColorHelper.h"

#include <string>

#include "engine/log/Log.h"

namespace MardleLib::Helper {

zr::Color ColorHelper::HexColor(std::string_view hexColorWithSharp) {
  zr::Color color(1.f, 1.f, 1.f, 1.f);
  if (!zr::ColorUtility::TryParseHtmlString(hexColorWithSharp, color))
    zr::Log::Warning("ColorHelper.HexColor: \"" + std::string(hexColorWithSharp) +
                     "\" is not a colour; using white");
  return color;
}

}  // namespace MardleLib::Helper
