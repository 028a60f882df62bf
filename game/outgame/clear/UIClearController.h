#pragma once
// The clear screen: the coins a clear earned and, in its normal mode, the
// roulette that multiplies them for a rewarded ad. Next takes the plain
// reward; stop takes the multiplier under the needle (2 or more needs the
// ad). Either way a burst of coins flies to the balance and the screen hands
// over with DelegateOnNext. In its simple mode the coins fly as soon as the
// screen has appeared.
//
// The base reward is already in the balance when the screen opens; the
// screen only raises DelegateOnCoinMulti with the extra coins of a
// multiplier, for its owner to add.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/outgame/IUIClearScreen.h"
#include "game/outgame/ResultData.h"
#include "game/util/MulticastDelegate.h"

namespace zr {
class Animator;
class Button;
class RectTransform;
class Text;
}  // namespace zr

namespace App::Core::View {
class UIRoulette;
}

namespace App::Core::Controller {

class UIClearController : public zr::Component, public IUIClearScreen {
  ZR_COMPONENT(UIClearController)

 public:
  using Delegate = MardleLib::MulticastDelegate<>;
  using DelegateWithInt = MardleLib::MulticastDelegate<int>;

  // The coin flights' burst radii, in canvas units.
  static constexpr float kPlainFlightRadius = 50.f;
  static constexpr float kRouletteFlightRadius = 65.f;
  // The wait between a stop on 2x or more and the rewarded ad.
  static constexpr float kRewardedDelay = 0.5f;

  void Show(const Const::ResultData& resultData, bool useRoulette) override;
  void Hide() override;
  void OnClickNext();
  void OnClickStopRoulette();

  // IUIClearScreen: the out-game controller's handlers on the three delegates.
  void AddOnShown(std::function<void()> handler) override { DelegateOnShown += std::move(handler); }
  void AddOnCoinMulti(std::function<void(int)> handler) override {
    DelegateOnCoinMulti += std::move(handler);
  }
  void AddOnNext(std::function<void()> handler) override { DelegateOnNext += std::move(handler); }

  // Scales `rect` in from nothing: after `delay`, to 1.2 in 0.2 s, to 1 in 0.05 s, then `callback`.
  static void ScaleSequence(zr::RectTransform& rect, float delay, std::function<void()> callback);

  const Const::ResultData& resultData() const { return _resultData; }
  // Coins in the air (between the start of a flight and its last landing).
  bool coinsFlying() const { return _mFlyingCoins > 0; }

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Animator> _animator;
  zr::Ref<zr::RectTransform> _mTitleRect;
  zr::Ref<zr::RectTransform> _mBtnNextRect;
  zr::Ref<zr::Text> _claimCoinText;
  zr::Ref<View::UIRoulette> _mRoulette;
  zr::Ref<zr::Button> _mBtnNext;
  zr::Ref<zr::Button> _mBtnStop;
  zr::Ref<zr::RectTransform> _mCoinIconRect;
  zr::Ref<zr::RectTransform> _mRouletteCoinIconRect;
  std::vector<zr::Ref<zr::RectTransform>> _mFlyCoinIconRects;
  zr::Ref<zr::RectTransform> _mHasCoinIconRect;

  Delegate DelegateOnNext;
  DelegateWithInt DelegateOnCoinMulti;
  Delegate DelegateOnShown;

 protected:
  void Awake() override;

 private:
  void BindButtons();
  void SetButtonsEnabled(bool enabled);
  // Once a choice is made its buttons fade back, so the coins' flight is
  // all that draws the eye; a declined ad brings them back.
  void DimChoices(bool dim);
  void FlyCoins(zr::RectTransform* startRect, float radius);
  void OnReward(bool isReward, int rate);
  void RaiseShown();
  // The balance's icon bounces as a coin lands on it.
  void PunchBalanceIcon();

  Const::ResultData _resultData;
  const zr::Button* _boundNext = nullptr;
  const zr::Button* _boundStop = nullptr;
  int _mFlyingCoins = 0;
};

}  // namespace App::Core::Controller
