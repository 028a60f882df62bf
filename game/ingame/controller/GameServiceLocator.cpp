/*
 * Keeps one controller pointer and a list of callbacks in a State record, fetched from the current
 * StateContext on each use. Locating a controller stores the pointer and then runs the callbacks.
 * The pointer is not owned here, so whoever located a controller must forget it before destroying
 * it.
 */
#include "game/ingame/controller/GameServiceLocator.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/state/StateContext.h"

namespace App::Core::Service {

namespace {

struct Handler {
  int token;
  // Shared, so a snapshot keeps the function alive even when a handler removes itself while it
  // runs.
  std::shared_ptr<std::function<void()>> fn;
};

struct State {
  Controller::IInGameController* _mGameController = nullptr;
  std::vector<Handler> handlers;
  int nextToken = 1;
};

State& state() { return zr::StateContext::Current().Get<State>(); }

}  // namespace

void GameServiceLocator::LocateGameController(Controller::IInGameController* gameController) {
  state()._mGameController = gameController;
  // A snapshot, so handlers may add or remove handlers while being raised.
  const auto snapshot = state().handlers;
  // A handler removed during this round still runs in it; one added waits for the next.
  for (const auto& h : snapshot)
    if (h.fn && *h.fn) (*h.fn)();
}

Controller::IInGameController* GameServiceLocator::GetGameController() { return state()._mGameController; }

int GameServiceLocator::AddOnLocatedGameController(std::function<void()> handler) {
  const int token = state().nextToken++;
  state().handlers.push_back({token, std::make_shared<std::function<void()>>(std::move(handler))});
  return token;
}

void GameServiceLocator::RemoveOnLocatedGameController(int token) {
  auto& hs = state().handlers;
  for (auto it = hs.begin(); it != hs.end(); ++it) {
    if (it->token == token) {
      hs.erase(it);
      return;
    }
  }
}

bool GameServiceLocator::HasOnLocatedGameControllerHandlers() { return !state().handlers.empty(); }

void GameServiceLocator::ForgetGameController(Controller::IInGameController* gameController) {
  if (state()._mGameController == gameController) state()._mGameController = nullptr;
}

}  // namespace App::Core::Service
