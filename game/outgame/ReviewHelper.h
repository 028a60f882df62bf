#pragma once
// Asking for a store review. On a phone this is the store's own in-app
// review flow; on the desktop a small dialog inside the game stands in for
// it ("UI/ReviewDialog"), and the trace says what the player chose.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace zr {
class Button;
class Transform;
}  // namespace zr

namespace App::Core::Service {

class ReviewHelper {
 public:
  ReviewHelper() = delete;

  static constexpr const char* kDialogTemplate = "UI/ReviewDialog";

  // Whether a review flow can be asked for here.
  static bool CanUseReviewController();
  // Whether the review is due after clearing `stageNo`: at the first review
  // stage, then every `frequency` stages after it.
  static bool IsReviewDue(int stageNo, int firstReviewStage, int frequency);
  // Starts the review flow under `parent`; `done` runs once when it is over,
  // whatever the player chose or when it could not be shown.
  static void RequestReview(int stageNo, zr::Transform* parent, std::function<void()> done = {});
  // Opens a store page; the in-app flow needs none, so nothing happens.
  static void Request(const std::string& reviewUrl);
};

// The desktop's review dialog: rate or not now; either closes it.
class UIReviewDialog final : public zr::Component {
  ZR_COMPONENT(UIReviewDialog)

 public:
  void OnClickRate();
  void OnClickLater();

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Button> _btnRate;
  zr::Ref<zr::Button> _btnLater;
  int stageNo = 0;
  std::function<void()> onClosed;

 protected:
  void Awake() override;

 private:
  void Close(const char* choice);
  bool _closed = false;
};

}  // namespace App::Core::Service
