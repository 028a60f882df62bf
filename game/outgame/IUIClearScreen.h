#pragma once
// The clear screen with the roulette as the out-game controller sees it: a
// component on the object its `_clearController` field names implements
// this. Without one, a clear gets the plain result screen.
#include <functional>

#include "game/outgame/ResultData.h"

namespace App::Core::Controller {

class IUIClearScreen {
 public:
  virtual ~IUIClearScreen() = default;

  virtual void Show(const Const::ResultData& resultData, bool useRoulette) = 0;
  virtual void Hide() = 0;
  // The entrance has finished.
  virtual void AddOnShown(std::function<void()> handler) = 0;
  // Extra coins won by the roulette (paid for with a rewarded ad).
  virtual void AddOnCoinMulti(std::function<void(int)> handler) = 0;
  // The screen is done.
  virtual void AddOnNext(std::function<void()> handler) = 0;
};

}  // namespace App::Core::Controller
