#pragma once
// Spawns one line object per drawn line and wraps its view in a presenter.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/ingame/const/GameKinds.h"

namespace App::Game::View {
class IDrawLineView;
}
namespace App::Game::Presenter {
class IDrawLinePresenter;
}

namespace App::Game::Dispatcher {

class DrawLineDispatcher : public zr::Component {
  ZR_COMPONENT(DrawLineDispatcher)
 public:
  // (line view, cross-section size) -> presenter; set by the scope.
  using Factory = std::function<std::shared_ptr<Presenter::IDrawLinePresenter>(zr::Ref<View::IDrawLineView>,
                                                                              const zr::Vector2&)>;
  void SetFactory(Factory factory) { _factory = std::move(factory); }

  // A new line of `type` under the container. Never null: without a factory,
  // or when the factory makes nothing, it logs and hands back a line that
  // never starts.
  std::shared_ptr<Presenter::IDrawLinePresenter> Dispatch(Const::kDrawLineType type);

  void Fields(zr::FieldVisitor& f) override;

  // Template of the line object (carrying an IDrawLineView); empty builds a
  // plain polyline object in code.
  zr::ResourcePath _Prefab;
  static constexpr zr::Vector2 kDefaultSize{0.1f, 0.01f};
  // x = width, y = depth.
  zr::Vector2 _Size = kDefaultSize;
  zr::Ref<zr::SceneObject> _container;

 private:
  // _Size, or the default (logged once) when no line can have it.
  zr::Vector2 UsableSize();

  Factory _factory;
  bool _warnedSize = false;
};

}  // namespace App::Game::Dispatcher
