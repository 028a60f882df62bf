#pragma once
// The in-game overlay with the home button. Hidden until the in-game
// controller shows it; in development builds the button keeps working but
// its image is hidden.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace zr {
class Button;
}

namespace App::Game::View {

class UIOutGameView : public zr::Component {
  ZR_COMPONENT(UIOutGameView)

 public:
  // Fires when the home button is clicked.
  zr::Observable<zr::Unit> ObservableOnHome() const { return _onHome.AsObservable(); }

  void Show();
  void Hide();

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Button> _btnHome;

 protected:
  void Awake() override;

 private:
  zr::Subject<zr::Unit> _onHome;
};

}  // namespace App::Game::View
