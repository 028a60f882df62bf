/*
 * Holds the single generator that EnumHelper::Random shares across all enumeration types.
 */
#include "game/util/EnumHelper.h"

namespace MardleLib::Helper {

zr::RandomSource& EnumHelper::mRandom() {
  static zr::RandomSource source(zr::Random::shared().NextUInt());
  return source;
}

}  // namespace MardleLib::Helper
