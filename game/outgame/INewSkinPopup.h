#pragma once
// The popup that offers one skin, bought with coins or unlocked with a
// rewarded ad, as the out-game controller sees it. Without one in the scene
// the offer closes at once, unclaimed.
#include <functional>

#include "game/data/Define.h"
#include "game/data/SkinData.h"

namespace zr {
class SceneObject;
}

namespace App::Core::Controller {

class INewSkinPopup {
 public:
  virtual ~INewSkinPopup() = default;

  // Replaces every earlier close handler with `onClose(isClaim)`, then shows.
  virtual void Show(const Const::SkinData& skinData, Const::Define::kSkinLockType lockType,
                    zr::SceneObject* skinObject, std::function<void(bool)> onClose) = 0;
  virtual void Hide() = 0;
};

}  // namespace App::Core::Controller
