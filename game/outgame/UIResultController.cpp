/*
 * Plays one result from entrance to exit. Show stores the result and triggers the entrance,
 * DidShow_FrameEvent starts a timer, and the timer calls Next, which reports next or retry and
 * hides the screen. The timer starts nowhere else, so without that animation event the screen
 * doesn't move on.
 */
#include "game/outgame/UIResultController.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Trace.h"
#include "engine/rx/Timer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/data/PlayingDataManager.h"

namespace App::Core::Controller {

void UIResultController::Fields(zr::FieldVisitor& f) {
  f("_animator", _animator);
  f("_titleImage", _titleImage);
  f("_TitleClearSprite", _TitleClearSprite);
  f("_TitleFailedSprite", _TitleFailedSprite);
  f("_titleText", _titleText);
  f("_claimCoinText", _claimCoinText);
}

void UIResultController::Show(const Const::ResultData& resultData) {
  _resultData = resultData;
  // A timer left from an earlier showing would otherwise call Next on the new result before its
  // entrance is over.
  _nextTimer.Dispose();
  sceneObject().SetActive(true);
  if (auto* image = _titleImage.get()) {
    image->SetSpritePath(resultData.IsClear ? _TitleClearSprite : _TitleFailedSprite);
    image->SetNativeSize();
  }
  if (auto* text = _titleText.get()) text->SetText(resultData.IsClear ? "LEVEL CLEAR!" : "FAILED");
  if (auto* text = _claimCoinText.get()) text->SetText("+" + std::to_string(resultData.ClaimCoin));
  if (auto* animator = _animator.get()) animator->SetTrigger(resultData.IsClear ? "ShowClear" : "ShowFailed");
  zr::Trace::Event("screen", {{"name", "result"},
                              {"what", "shown"},
                              {"clear", resultData.IsClear},
                              {"claim_coin", static_cast<int>(resultData.ClaimCoin)}});
}

void UIResultController::DidShow_FrameEvent() {
  DelegateOnShown();
  // The balance counts up to the coins just earned while the screen rests.
  if (_resultData.IsClear) Manager::PlayingDataManager::I().RedrawCoinText(true);
  zr::Ref<UIResultController> self(this);
  // If the event arrives again, the wait restarts instead of a second timer running beside the
  // first.
  _nextTimer.Dispose();
  _nextTimer = zr::Rx::Timer(kNextDelaySeconds).Subscribe([self](const zr::Unit&) {
    if (auto* me = self.get()) me->Next();
  });
}

void UIResultController::Next() {
  _nextTimer.Dispose();
  // This redraw is asked for after a failure too, where DidShow_FrameEvent requested none.
  Manager::PlayingDataManager::I().RedrawCoinText(false);
  if (_resultData.IsClear)
    DelegateOnNext();
  else
    DelegateOnRetry();
  // Hide comes after the delegates, so a handler that calls Show on this screen directly would see
  // it closed again; reopening has to happen later.
  Hide();
}

void UIResultController::Hide() {
  _nextTimer.Dispose();
  if (auto* animator = _animator.get()) animator->SetTrigger("Hide");
  sceneObject().SetActive(false);
}

}  // namespace App::Core::Controller
