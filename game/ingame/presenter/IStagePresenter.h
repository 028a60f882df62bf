#pragma once
// What the in-game controller sees of the current stage: its lifecycle pushes,
// its player spawn and the stage-level happenings as value-less streams.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/data/StageData.h"
#include "game/ingame/const/GameKinds.h"

namespace App::Game::Dispatcher {
class PlayerDispatcher;
}

namespace App::Game::Presenter {

class IPlayerPresenter;

class IStagePresenter {
 public:
  virtual ~IStagePresenter() = default;

  // The rider died (never after the clear).
  virtual zr::Observable<zr::Unit> ObservableOnDead() const = 0;
  // The rider landed on the goal.
  virtual zr::Observable<zr::Unit> ObservableOnLanding() const = 0;
  // The rider left the goal before the countdown ended.
  virtual zr::Observable<zr::Unit> ObservableOnLandingCancel() const = 0;
  // The landing countdown completed: the stage is cleared.
  virtual zr::Observable<zr::Unit> ObservableOnClear() const = 0;
  // Fires synchronously inside Rewind().
  virtual zr::Observable<zr::Unit> ObservableOnWillRewind() const = 0;
  // Fires once the rewind is over.
  virtual zr::Observable<zr::Unit> ObservableOnDidRewind() const = 0;

  // The stage's own field-of-view scale.
  virtual float FovScale() const = 0;

  // Called once right after the stage was dispatched.
  virtual void Setup(const App::Game::Const::StageData& stageData, bool needImmediateClear) = 0;

  virtual void DrawStart() = 0;
  // path: the points of the finished line, start first.
  virtual void PlayStart(const std::vector<zr::Vector3>& path) = 0;
  virtual void Clear() = 0;
  virtual void GameOver() = 0;
  // Glides everything back to the start; will-rewind now, did-rewind when done.
  virtual void Rewind() = 0;
  // Resets the stage objects and removes the player at once, without events.
  virtual void RewindImmediately() = 0;

  // Spawns a new player at the stage's start position and keeps it as the
  // current one; its HandlePosition is where the next line starts.
  virtual std::shared_ptr<IPlayerPresenter> DispatchPlayer(App::Game::Dispatcher::PlayerDispatcher& dispatcher,
                                                           App::Game::Const::kPlayerType playerType,
                                                           bool needWallFall, bool isImmortal,
                                                           bool useJailbreakSkin) = 0;
};

}  // namespace App::Game::Presenter
