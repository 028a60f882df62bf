#include "game/ingame/view/TutorialFingerView.h"

#include "engine/core/SceneObject.h"

namespace App::Game::View {

void TutorialFingerView::Awake() { Hide(); }
void TutorialFingerView::Show() { sceneObject().SetActive(true); }
void TutorialFingerView::Hide() { sceneObject().SetActive(false); }

}  // namespace App::Game::View
