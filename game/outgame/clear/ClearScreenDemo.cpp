/*
 * Keeps the clear screen running in a loop: Start waits _delay and calls Open, Open pays the
 * reward and shows the screen, and the screen's next delegate schedules another Open after
 * _againDelay.
 */
#include "game/outgame/clear/ClearScreenDemo.h"

#include "engine/log/Trace.h"
#include "game/analytics/AdsAnalyticsStartup.h"
#include "game/data/UserDataHelper.h"
#include "game/outgame/clear/UIClearController.h"
#include "game/util/ComponentExtensions.h"
#include "game/util/feedback/FeedbackStartup.h"

namespace App::Core::Controller {

void ClearScreenDemo::Fields(zr::FieldVisitor& f) {
  f("_clearController", _clearController);
  f("_useRoulette", _useRoulette);
  f("_claimCoin", _claimCoin);
  f("_delay", _delay);
  f("_againDelay", _againDelay);
}

void ClearScreenDemo::Start() {
  MardleLib::StartFeedback();
  MardleLib::StartAdsAndAnalytics();
  if (!_clearController) return;
  _clearController->Hide();
  zr::Ref<ClearScreenDemo> self(this);
  // Both handlers are added here, once. Adding them in Open would stack them up, so the second
  // round would pay the extra twice.
  _clearController->DelegateOnCoinMulti += [](int extra) {
    Data::UserDataHelper::AddHasCoin(extra);
    zr::Trace::Event("coins", {{"added", extra}, {"balance", Data::UserDataHelper::GetHasCoin()}});
  };
  _clearController->DelegateOnNext += [self] {
    // The demo may be gone by the time the delegate or the delayed call runs, so each tests the
    // Ref first.
    if (self)
      MardleLib::Extensions::CallAfter(*self, self->_againDelay, [self] {
        if (self) self->Open();
      });
  };
  MardleLib::Extensions::CallAfter(*this, _delay, [self] {
    if (self) self->Open();
  });
}

void ClearScreenDemo::Open() {
  if (!_clearController) return;
  // The coins really go into the stored balance: with the default 10, a round whose roulette gives
  // 20 extra adds 30 in all.
  Data::UserDataHelper::AddHasCoin(_claimCoin);
  zr::Trace::Event("coins", {{"added", _claimCoin}, {"balance", Data::UserDataHelper::GetHasCoin()}});
  Const::ResultData result;
  result.IsClear = true;
  result.ClaimCoin = _claimCoin;
  _clearController->Show(result, _useRoulette);
}

}  // namespace App::Core::Controller
