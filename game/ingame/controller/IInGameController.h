#pragma once
// How the stage flow sees the in-game controller of the loaded stage scene.
#include <functional>

#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Unit.h"
#include "game/ingame/const/DefineInGameStatus.h"

namespace App::Core::Controller {

class IInGameController {
 public:
  virtual ~IInGameController() = default;

  virtual const zr::IReadOnlyReactiveProperty<Const::Define::kInGameStatus>& ObservableStatus() const = 0;
  virtual zr::Observable<zr::Unit> ObservableOnHome() const = 0;
  // Builds the stage and the player, then calls `callback` once before
  // returning. `fromRetry` is accepted and not used.
  virtual void Prepare(int stageNo, bool fromRetry, const std::function<void()>& callback) = 0;
  // The scene transition has finished; nothing to do in game.
  virtual void DidTransitionIn() = 0;
  // Status := Playing, then the in-game overlay shows.
  virtual void PlayStart() = 0;
  // Clear effects at once, whatever the status (after a rewarded skip).
  virtual void Skip() = 0;
  // Re-skins the running attempt without rewind events.
  virtual void ChangeSkin() = 0;
};

}  // namespace App::Core::Controller
