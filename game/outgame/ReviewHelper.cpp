/*
 * Decides after which stages a review is due and runs the dialog that asks for it. RequestReview
 * creates the dialog and hands it the stage and the callback; either button then ends in Close,
 * which traces the choice and calls back.
 */
#include "game/outgame/ReviewHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/ui/Selectables.h"

namespace App::Core::Service {

bool ReviewHelper::CanUseReviewController() { return true; }

// With a first stage of 5 and a frequency of 10, stages 5, 15 and 25 are due, while 20 leaves a
// remainder of 5 and is not. A frequency of 0 or less leaves only the first stage due, and its
// check also keeps the modulo from dividing by zero.
bool ReviewHelper::IsReviewDue(int stageNo, int firstReviewStage, int frequency) {
  if (stageNo == firstReviewStage) return true;
  if (stageNo < firstReviewStage || frequency <= 0) return false;
  return (stageNo - firstReviewStage) % frequency == 0;
}

void ReviewHelper::RequestReview(int stageNo, zr::Transform* parent, std::function<void()> done) {
  zr::Trace::Event("review", {{"what", "requested"}, {"stage", stageNo}});
  auto* object = zr::Instantiate(kDialogTemplate, parent);
  auto* dialog = object ? object->GetComponentInChildren<UIReviewDialog>(true) : nullptr;
  if (!dialog) {
    // The flow goes on without a review, as it does on a store error.
    zr::Log::Info("ReviewHelper : the review dialog could not be shown");
    if (object) zr::Destroy(object);
    // On this path `done` runs before RequestReview returns.
    if (done) done();
    return;
  }
  dialog->stageNo = stageNo;
  dialog->onClosed = std::move(done);
}

void ReviewHelper::Request(const std::string& /*reviewUrl*/) {}

void UIReviewDialog::Fields(zr::FieldVisitor& f) {
  f("_btnRate", _btnRate);
  f("_btnLater", _btnLater);
}

void UIReviewDialog::Awake() {
  if (auto* b = _btnRate.get())
    b->OnClickAsObservable().Subscribe([this](const zr::Unit&) { OnClickRate(); }).AddTo(*this);
  if (auto* b = _btnLater.get())
    b->OnClickAsObservable().Subscribe([this](const zr::Unit&) { OnClickLater(); }).AddTo(*this);
}

void UIReviewDialog::OnClickRate() { Close("rated"); }
void UIReviewDialog::OnClickLater() { Close("later"); }

void UIReviewDialog::Close(const char* choice) {
  // Lets the first choice win, so a second click cannot trace again or destroy the object twice.
  if (_closed) return;
  _closed = true;
  zr::Trace::Event("review", {{"what", choice}, {"stage", stageNo}});
  // The callback is moved into a local so that it no longer depends on the dialog, which is handed
  // to Destroy before the callback runs.
  auto done = std::move(onClosed);
  onClosed = nullptr;
  zr::Destroy(&sceneObject());
  if (done) done();
}

}  // namespace App::Core::Service
