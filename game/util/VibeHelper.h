#pragma once
// Haptics. A first version that only counts and traces; the on/off switch and
// the device haptics come with feedback later.
#include "game/util/Singleton.h"

namespace MardleLib::Helper {

class VibeHelper : public MardleLib::Singleton<VibeHelper> {
 public:
  void Success();
  int successCount() const { return _successCount; }

 private:
  friend class MardleLib::Singleton<VibeHelper>;
  VibeHelper() = default;
  int _successCount = 0;
};

}  // namespace MardleLib::Helper
