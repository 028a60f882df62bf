#include "game/ingame/view/PlayerPositionView.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace App::Game::View {

void PlayerPositionView::Fields(zr::FieldVisitor& f) { f("_dummyObject", _dummyObject); }

void PlayerPositionView::Awake() {
  if (auto* dummy = _dummyObject.get()) {
    // Out of the hierarchy at once, so nothing spawned this frame sees it.
    dummy->SetActive(false);
    zr::Destroy(dummy);
  }
}

}  // namespace App::Game::View
