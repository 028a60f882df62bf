#pragma once
// The handle the rider hangs from. It rides the drawn path on its path
// follower, shows the handle skin and rides at the speed level of the playing
// state (both followed live), records itself for the rewind, and tells the
// rider to let go: at the end of the path, or when its trigger meets the goal
// or a stage object (an impossible route; once per contact). The handle
// itself slides on to the end either way.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Subject.h"
#include "game/ingame/const/GameKinds.h"
#include "game/ingame/view/IHandleView.h"

namespace MardleLib {
class MoveAlongPositionsController;
}

namespace App::Game::View {

class IHandleBodyView;
class MemoryObject;

class HandleView : public zr::Component, public IHandleView {
  ZR_COMPONENT(HandleView)
 public:
  void Fields(zr::FieldVisitor& f) override;

  zr::Observable<zr::Unit> ObservableOnImpossibleRoute() const override {
    return _impossibleRouteSunject.AsObservable();
  }
  zr::Observable<zr::Unit> ObservableOnReached() const override { return _reachedSubject.AsObservable(); }

  // Records the start pose, then rides `path`.
  void PlayStart(const std::vector<zr::Vector3>& path) override;
  // Stops riding and glides back to where the ride began over `duration` seconds.
  void Rewind(float duration) override;
  // Its speed along the way it heads over the next kRideVelocityLookAhead seconds.
  zr::Vector3 RideVelocity() const override;
  static constexpr float kRideVelocityLookAhead = 0.2f;

  MardleLib::MoveAlongPositionsController* moveController() const { return _moveController.get(); }
  IHandleBodyView* handleBodyView() const { return _handleBodyView.get(); }
  float orgSpeed() const { return _orgSpeed; }

  zr::Ref<MardleLib::MoveAlongPositionsController> _moveController;
  zr::Ref<MemoryObject> _memoryObject;
  std::vector<zr::Ref<zr::SceneObject>> _BodyObjects;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetSkin(Const::kHandleType handleType);
  void ChangeSpeed(Const::kHandleSpeed speedType);

  zr::Subject<zr::Unit> _impossibleRouteSunject;
  zr::Subject<zr::Unit> _reachedSubject;
  zr::Ref<IHandleBodyView> _handleBodyView;
  float _orgSpeed = 0;
  int _reachedHandler = 0;
};

}  // namespace App::Game::View
