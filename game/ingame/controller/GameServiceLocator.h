#pragma once
// Where the stage flow finds the in-game controller of the stage scene that
// has just started. The controller and handlers are the current run's
// (zr::StateContext): a new engine starts with none.
#include <cstddef>
#include <functional>

namespace App::Core::Controller {
class IInGameController;
}

namespace App::Core::Service {

class GameServiceLocator {
 public:
  GameServiceLocator() = delete;

  // Stores the controller, then raises OnLocatedGameController.
  static void LocateGameController(Controller::IInGameController* gameController);
  // The stored controller or null.
  static Controller::IInGameController* GetGameController();

  // Handlers of OnLocatedGameController (no arguments). Add returns a token
  // for Remove. Adding or removing from inside a handler is safe.
  static int AddOnLocatedGameController(std::function<void()> handler);
  static void RemoveOnLocatedGameController(int token);
  static bool HasOnLocatedGameControllerHandlers();

  // Forgets the controller, but only when it is still the one given; a
  // controller disposing after its successor was located leaves that alone.
  static void ForgetGameController(Controller::IInGameController* gameController);
};

}  // namespace App::Core::Service
