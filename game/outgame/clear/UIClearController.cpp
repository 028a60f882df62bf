/*
 * Runs one showing of the clear screen from scale-in to hand-over. Show fills in the reward,
 * scales the parts in and, once they have appeared, raises DelegateOnShown and either starts the
 * roulette or flies the coins. In roulette mode OnClickNext leads straight to FlyCoins, while
 * OnClickStopRoulette may first go through a rewarded ad and OnReward. FlyCoins ends in
 * DelegateOnNext and then Hide. Buttons go off as soon as a choice is accepted, and the delayed
 * callbacks that touch the controller hold a Ref to it and test that before use.
 */
#include "game/outgame/clear/UIClearController.h"

#include <cmath>
#include <numeric>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Trace.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/data/PlayingDataManager.h"
#include "game/outgame/clear/UIRoulette.h"
#include "game/util/ComponentExtensions.h"
#include "game/util/DefineSe.h"
#include "game/util/ListExtensions.h"
#include "game/util/feedback/SoundManager.h"
#include "game/util/feedback/VibeHelper.h"

namespace App::Core::Controller {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr float kDimmedChoiceAlpha = 0.35f;

// Screen pixels per canvas unit at `rect`: world space under a screen-space
// canvas is pixels, so the bursts keep their size on every screen.
float PixelsPerUnit(const zr::RectTransform& rect) {
  // A nested canvas defers to its root's scale factor; with no canvas above, a unit counts as one
  // pixel.
  auto* canvas = rect.GetComponentInParent<zr::Canvas>();
  if (canvas && canvas->rootCanvas()) canvas = canvas->rootCanvas();
  return canvas ? canvas->scaleFactor() : 1.f;
}

}  // namespace

void UIClearController::Fields(zr::FieldVisitor& f) {
  f("_animator", _animator);
  f("_mTitleRect", _mTitleRect);
  f("_mBtnNextRect", _mBtnNextRect);
  f("_claimCoinText", _claimCoinText);
  f("_mRoulette", _mRoulette);
  f("_mBtnNext", _mBtnNext);
  f("_mBtnStop", _mBtnStop);
  f("_mCoinIconRect", _mCoinIconRect);
  f("_mRouletteCoinIconRect", _mRouletteCoinIconRect);
  f("_mFlyCoinIconRects", _mFlyCoinIconRects);
  f("_mHasCoinIconRect", _mHasCoinIconRect);
}

void UIClearController::Awake() { BindButtons(); }

void UIClearController::BindButtons() {
  // The two buttons call the public handlers, as a scene binds them; each
  // once, also when the references are set after the component was made.
  zr::Ref<UIClearController> self(this);
  if (_mBtnNext && _boundNext != _mBtnNext.get()) {
    _boundNext = _mBtnNext.get();
    Disposables().Add(_mBtnNext->OnClickAsObservable().Subscribe([self](zr::Unit) {
      if (self) self->OnClickNext();
    }));
  }
  if (_mBtnStop && _boundStop != _mBtnStop.get()) {
    _boundStop = _mBtnStop.get();
    Disposables().Add(_mBtnStop->OnClickAsObservable().Subscribe([self](zr::Unit) {
      if (self) self->OnClickStopRoulette();
    }));
  }
}

void UIClearController::ScaleSequence(zr::RectTransform& rect, float delay, std::function<void()> callback) {
  zr::Transform& t = rect.transform();
  zr::DOKill(t);
  // Zeroed at once, not when the sequence starts, so the rect stays invisible through the delay.
  // With a delay of 0.5 the callback comes 0.5 + 0.2 + 0.05 = 0.75 s after the call.
  t.SetLocalScale(zr::Vector3::zero);
  auto seq = zr::Tweens::Sequence();
  seq.AppendInterval(delay)
      .Append(zr::DOScale(t, 1.2f, 0.2f))
      .Append(zr::DOScale(t, 1.f, 0.05f))
      .SetTarget(&t.sceneObject());
  if (callback) seq.AppendCallback(std::move(callback));
}

void UIClearController::Show(const Const::ResultData& resultData, bool useRoulette) {
  sceneObject().SetActive(true);
  BindButtons();
  if (_animator) _animator->SetTrigger(useRoulette ? "Normal" : "Simple");

  _resultData = resultData;
  if (_claimCoinText) _claimCoinText->SetText(std::to_string(resultData.ClaimCoin));
  // OnReward hides this object after an ad has been watched, so a screen shown again has to bring
  // it back.
  if (_mBtnNext) _mBtnNext->sceneObject().SetActive(true);
  DimChoices(false);
  zr::Trace::Event("clear_screen",
                   {{"what", "show"}, {"roulette", useRoulette}, {"claim", resultData.ClaimCoin}});

  if (_mTitleRect) ScaleSequence(*_mTitleRect, 0.f, nullptr);

  zr::Ref<UIClearController> self(this);
  if (useRoulette) {
    // When the roulette scales in, this runs 0.75 s after Show. By then WillStartRoulette below
    // has set the base coins and put the needle at the right end, so the sweep starts from there.
    auto shown = [self] {
      if (!self) return;
      self->RaiseShown();
      if (auto* ads = MardleLib::AdManager::I()) ads->ShowRectangle();
      if (self->_mRoulette) self->_mRoulette->StartRoulette();
    };
    if (_mRoulette) {
      if (auto* rect = _mRoulette->GetComponent<zr::RectTransform>()) {
        ScaleSequence(*rect, 0.5f, shown);
      } else {
        shown();
      }
    }
    // Full size at 0.8 + 0.25 = 1.05 s, a moment after the roulette, which is there at 0.75 s.
    if (_mBtnNextRect) ScaleSequence(*_mBtnNextRect, 0.8f, nullptr);
    SetButtonsEnabled(true);
    if (_mRoulette) _mRoulette->WillStartRoulette(resultData.ClaimCoin);
  } else {
    auto shown = [self] {
      if (!self) return;
      self->RaiseShown();
      if (auto* ads = MardleLib::AdManager::I()) ads->ShowRectangle();
      self->FlyCoins(self->_mCoinIconRect.get(), kPlainFlightRadius);
    };
    if (_mBtnNextRect) {
      ScaleSequence(*_mBtnNextRect, 0.5f, shown);
    } else {
      shown();
    }
    // There is nothing to choose in this mode: the flight starts by itself, and a click on next
    // would start a second one.
    SetButtonsEnabled(false);
  }

  for (const auto& icon : _mFlyCoinIconRects)
    if (icon) icon->sceneObject().SetActive(false);
}

void UIClearController::RaiseShown() {
  zr::Trace::Event("clear_screen", {{"what", "shown"}});
  DelegateOnShown();
}

void UIClearController::Hide() {
  sceneObject().SetActive(false);
  if (auto* ads = MardleLib::AdManager::I()) ads->HideRectangle();
}

void UIClearController::SetButtonsEnabled(bool enabled) {
  if (_mBtnStop) _mBtnStop->SetEnabled(enabled);
  if (_mBtnNext) _mBtnNext->SetEnabled(enabled);
}

void UIClearController::DimChoices(bool dim) {
  for (zr::Component* button :
       {static_cast<zr::Component*>(_mBtnStop.get()), static_cast<zr::Component*>(_mBtnNext.get())}) {
    if (!button) continue;
    // The group's alpha fades the button together with its children; a button without a group gets
    // one the first time and keeps it.
    auto* group = button->GetComponent<zr::CanvasGroup>();
    if (!group) group = button->sceneObject().AddComponent<zr::CanvasGroup>();
    group->SetAlpha(dim ? kDimmedChoiceAlpha : 1.f);
  }
}

void UIClearController::OnClickNext() {
  zr::Trace::Event("clear_screen", {{"what", "next"}});
  // Off before the flight starts, so a second click can't launch the coins again or stop the
  // roulette as well.
  SetButtonsEnabled(false);
  DimChoices(true);
  FlyCoins(_mCoinIconRect.get(), kPlainFlightRadius);
}

void UIClearController::OnClickStopRoulette() {
  auto* ads = MardleLib::AdManager::I();
  // Without an ad to pay for a multiplier the press changes nothing: the
  // needle sweeps on and next still takes the plain reward.
  if (!ads || !ads->CanShowRewarded() || !_mRoulette) {
    zr::Trace::Event("clear_screen", {{"what", "stop_refused"}});
    return;
  }
  // Ties go to the even integer, so rates of 1.5 and 2.5 both become 2, while 1.4 becomes 1 and
  // takes the plain path below.
  const int rate = View::UIRoulette::RoundHalfEven(_mRoulette->StopRoulette());
  zr::Trace::Event("clear_screen", {{"what", "stop"}, {"rate", rate}});
  SetButtonsEnabled(false);
  DimChoices(true);
  // The extra is claim x (rate - 1), so below 2 there is nothing to add and no reason to ask for
  // an ad.
  if (rate < 2) {
    FlyCoins(_mCoinIconRect.get(), kPlainFlightRadius);
    return;
  }
  zr::Ref<UIClearController> self(this);
  // Added before the wait, so the handler is in place when ShowRewarded runs. It carries the rate
  // of this stop, and the payout doesn't read the needle again.
  ads->delegateOnReward += [self, rate](bool isReward) {
    if (auto* manager = MardleLib::AdManager::I()) manager->delegateOnReward.Clear();
    if (self) self->OnReward(isReward, rate);
  };
  // The 0.5 s wait outlasts the 0.35 s bounce of the range the needle stopped on, so the bounce is
  // seen before the ad opens.
  MardleLib::Extensions::CallAfter(*this, kRewardedDelay, [self, rate] {
    auto* manager = MardleLib::AdManager::I();
    // The ad went away during the wait: the manager would drop the handler
    // unheard and leave the buttons off, so answer as for an ad not watched.
    if (!manager || !manager->CanShowRewarded()) {
      if (manager) manager->delegateOnReward.Clear();
      if (self) self->OnReward(false, rate);
      return;
    }
    manager->ShowRewarded();
  });
}

void UIClearController::OnReward(bool isReward, int rate) {
  zr::Trace::Event("clear_screen", {{"what", "reward"}, {"earned", isReward}, {"rate", rate}});
  if (isReward) {
    if (_mBtnNext) _mBtnNext->sceneObject().SetActive(false);
    // Only the extra goes out: a claim of 10 at rate 3 raises 20. It is raised before the flight
    // because the balance is redrawn when the first coin lands, and the owner should have added
    // the coins by then.
    DelegateOnCoinMulti(_resultData.ClaimCoin * (rate - 1));
    FlyCoins(_mRouletteCoinIconRect.get(), kRouletteFlightRadius);
  } else {
    SetButtonsEnabled(true);
    DimChoices(false);
    if (_mRoulette) _mRoulette->StartRoulette();
  }
}

void UIClearController::PunchBalanceIcon() {
  if (!_mHasCoinIconRect) return;
  zr::Transform& t = _mHasCoinIconRect->transform();
  // Landings are 0.05 s apart and a punch lasts 0.18 s, so the next coin usually interrupts one.
  // Resetting the scale to one keeps a half-finished punch from becoming the new rest size.
  zr::DOKill(t);
  t.SetLocalScale(zr::Vector3::one);
  zr::DOPunchScale(t, {0.28f, 0.28f, 0.f}, 0.18f, 6);
}

// Spreads the icons evenly on a circle round the start, then sends them to the balance one after
// another. Each icon has its own sequence; the first also starts the balance count and the last
// closes the screen. Empty references are skipped, so the angles and delays are worked out from
// the icons really present.
void UIClearController::FlyCoins(zr::RectTransform* startRect, float radius) {
  std::vector<zr::RectTransform*> icons;
  for (const auto& icon : _mFlyCoinIconRects)
    if (icon) icons.push_back(icon.get());
  const int count = static_cast<int>(icons.size());
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  // Shuffles the places on the circle, not the departures: icon i still leaves i-th, but from a
  // random direction.
  MardleLib::Extensions::Shuffle(order);

  // Without a start rect the coins burst from the controller's own position; without a balance
  // icon they fall back to where they started.
  const zr::Vector3 start = startRect ? startRect->transform().position() : transform().position();
  const zr::Vector3 target = _mHasCoinIconRect ? _mHasCoinIconRect->transform().position() : start;
  // Positions here are in pixels, so a radius of 50 units at a scale factor of 2 becomes 100
  // pixels.
  const float pixels = radius * (startRect ? PixelsPerUnit(*startRect) : 1.f);
  zr::Trace::Event("clear_screen", {{"what", "fly"}, {"coins", count}});

  zr::Ref<UIClearController> self(this);
  if (count == 0) {
    // No coins to fly: count the balance and hand over all the same.
    App::Core::Manager::PlayingDataManager::I().RedrawCoinText(true);
    MardleLib::Extensions::CallAfter(*this, 0.4f, [self] {
      if (!self) return;
      self->DelegateOnNext();
      self->Hide();
    });
    return;
  }
  for (int i = 0; i < count; ++i) {
    zr::RectTransform* icon = icons[static_cast<size_t>(i)];
    zr::Transform& t = icon->transform();
    zr::DOKill(t);
    t.SetPosition(start);
    t.SetLocalScale(zr::Vector3::one);
    icon->sceneObject().SetActive(true);
    // Counted up here for each icon and down again in its landing callback; coinsFlying reads
    // this.
    ++_mFlyingCoins;

    // With 5 icons, place 2 gives 2 x 360 / 5 = 144 degrees, then converted to radians for cos and
    // sin.
    const float angle =
        static_cast<float>(order[static_cast<size_t>(i)]) * 360.f / static_cast<float>(count) * kDegToRad;
    const zr::Vector3 direction{std::cos(angle), std::sin(angle), 0.f};
    zr::Ref<zr::SceneObject> iconObject(&icon->sceneObject());
    auto seq = zr::Tweens::Sequence();
    // The burst overshoots to 1.2 times the radius and settles back, then each coin waits 0.05 s
    // longer than the one before. The first lands after 0.1 + 0.05 + 0.15 + 0.4 = 0.7 s; with 5
    // coins the last lands at 0.9 s and the screen hands over at 1.3 s.
    seq.Append(zr::DOMove(t, start + direction * (pixels * 1.2f), 0.1f))
        .Append(zr::DOMove(t, start + direction * pixels, 0.05f))
        .AppendInterval(0.1f + static_cast<float>(i + 1) * 0.05f)
        .Append(zr::DOMove(t, target, 0.4f).SetEase(zr::Ease::InQuad))
        .Join(zr::DOScale(t, 0.75f, 0.4f).SetEase(zr::Ease::InQuad))
        .AppendCallback([self, iconObject, i] {
          // The icon and the controller are tested separately, as either may be gone by the
          // landing; the sound and the vibration need neither.
          if (iconObject) iconObject->SetActive(false);
          if (self) {
            --self->_mFlyingCoins;
            self->PunchBalanceIcon();
          }
          zr::Trace::Event("clear_screen", {{"what", "coin"}, {"index", i}});
          if (auto* sound = MardleLib::SoundManager::I()) sound->PlaySe(App::Core::Const::Define::kSe::Coin);
          MardleLib::Helper::VibeHelper::I().Light();
        });
    // The balance starts counting up when the first coin lands.
    if (i == 0) seq.AppendCallback([] { App::Core::Manager::PlayingDataManager::I().RedrawCoinText(true); });
    // The screen hands over 0.4 s after the last coin has landed (a screen
    // with a single coin too, or it would never close).
    if (i == count - 1) {
      seq.AppendInterval(0.4f).AppendCallback([self] {
        if (!self) return;
        zr::Trace::Event("clear_screen", {{"what", "done"}});
        // The owner is told while the screen is still active; Hide then removes the screen and the
        // rectangle ad together.
        self->DelegateOnNext();
        self->Hide();
      });
    }
  }
}

}  // namespace App::Core::Controller
