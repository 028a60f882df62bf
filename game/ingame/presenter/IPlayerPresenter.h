#pragma once
// What the stage presenter and the in-game controller see of one attempt's
// player: lifecycle calls down, landing / landing-cancel / clear / dead up.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace zr {
class SceneObject;
}

namespace App::Game::Presenter {

class IPlayerPresenter {
 public:
  virtual ~IPlayerPresenter() = default;

  // The rider landed on the goal.
  virtual zr::Observable<zr::Unit> ObservableOnLanding() const = 0;
  // The rider left the goal before the countdown ended.
  virtual zr::Observable<zr::Unit> ObservableOnLandingCancel() const = 0;
  // The landing countdown completed.
  virtual zr::Observable<zr::Unit> ObservableOnClear() const = 0;
  // The rider died.
  virtual zr::Observable<zr::Unit> ObservableOnDead() const = 0;

  // World position of the handle: where the next line starts.
  virtual zr::Vector3 HandlePosition() const = 0;
  // The object the stage camera follows (the handle); null once disposed.
  virtual zr::Ref<zr::SceneObject> CameraFollowed() const = 0;

  virtual void SetNeedWallFall(bool flg) = 0;
  virtual void SetIsImmortal(bool flg) = 0;

  virtual void DrawStart() = 0;
  // path: the points of the finished line, start first.
  virtual void PlayStart(const std::vector<zr::Vector3>& path) = 0;
  // 0 seconds: the clear stream fires at once.
  virtual void StartLandingCountDown(float duration) = 0;
  virtual void Clear() = 0;
  virtual void Rewind(float duration) = 0;
  // Removes the spawned player and ends its subscriptions.
  virtual void Dispose() = 0;
};

}  // namespace App::Game::Presenter
