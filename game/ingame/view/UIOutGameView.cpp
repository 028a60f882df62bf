#include "game/ingame/view/UIOutGameView.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectables.h"

namespace App::Game::View {

void UIOutGameView::Fields(zr::FieldVisitor& f) { f("_btnHome", _btnHome); }

void UIOutGameView::Awake() {
  if (auto* button = _btnHome.get()) {
    Disposables().Add(button->OnClickAsObservable().Subscribe([this] { _onHome.OnNext(); }));
    // Development builds keep the button clickable but do not draw it, so
    // captures of debug runs stay clean.
    if (zr::Application::isDevelopmentBuild())
      if (auto* image = button->sceneObject().GetComponent<zr::Graphic>()) image->SetEnabled(false);
  }
  Hide();
}

void UIOutGameView::Show() { sceneObject().SetActive(true); }
void UIOutGameView::Hide() { sceneObject().SetActive(false); }

}  // namespace App::Game::View
