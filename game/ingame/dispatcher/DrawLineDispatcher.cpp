/*
 * Turns a request for a line into a scene object plus the presenter that drives it. Dispatch
 * settles the cross-section, spawns the template or builds a plain line, finds the view on it,
 * sets the view's type and hands view and size to the factory. The factory must be set first, or
 * each request gets an inert line. The caller gets a presenter in every case, so it need not test
 * for null.
 */
#include "game/ingame/dispatcher/DrawLineDispatcher.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/rx/Subject.h"
#include "game/ingame/presenter/IDrawLinePresenter.h"
#include "game/ingame/view/DrawLineRendererView.h"
#include "game/ingame/view/IDrawLineView.h"

namespace App::Game::Dispatcher {

namespace {

// A line that refuses every touch: what a dispatcher without a factory gives.
class InertLine final : public Presenter::IDrawLinePresenter {
 public:
  zr::Observable<zr::Unit> ObservableDone() const override { return _never.AsObservable(); }
  zr::Observable<zr::Unit> ObservableAddPoint() const override { return _never.AsObservable(); }
  std::vector<zr::Vector3> GetPath() const override { return _points; }
  // The start point is kept although the line refuses touches, so GetPath gives that one point
  // back.
  void AddStartPoint(const zr::Vector3& p) override { _points = {p}; }
  bool TouchStart(const zr::Vector3&) override { return false; }
  void TouchMove(const zr::Vector3&) override {}
  void TouchEnd(const zr::Vector3&) override {}
  void Dispose() override {}

 private:
  // Nothing is ever sent through this subject, so subscribers to either event simply hear nothing.
  zr::Subject<zr::Unit> _never;
  std::vector<zr::Vector3> _points;
};

zr::SceneObject* BuildPlainLine(zr::Transform* parent, const zr::Vector2& size) {
  auto* object = zr::SceneObject::Create("DrawLine", parent);
  auto* renderer = object->AddComponent<zr::LineRenderer>();
  renderer->SetWidth(size.x > 0.f ? size.x : 0.1f);
  renderer->SetColors(zr::Color(1.f, 0.29f, 0.82f, 1.f), zr::Color(1.f, 0.29f, 0.82f, 1.f));
  if (auto material = zr::Material::Load("Materials/Line")) renderer->SetSharedMaterial(material);
  auto* view = object->AddComponent<View::DrawLineRendererView>();
  view->SetLineRenderer(renderer);
  return object;
}

}  // namespace

// A size is taken or refused as a whole. With _Size (0.1, -1) the depth fails, so the result is
// (0.1, 0.01) and not the given width with a mended depth.
zr::Vector2 DrawLineDispatcher::UsableSize() {
  // A flat line (no depth) is fine; no width or a negative depth is not.
  const bool usable = View::DrawLineRendererView::IsUsableLineWidth(_Size.x) && _Size.y >= 0.f &&
                      _Size.y <= View::DrawLineRendererView::kMaxLineWidth;
  if (usable) return _Size;
  // Dispatch asks for the size on each line, so the flag keeps a bad setting from filling the log.
  if (!_warnedSize) {
    _warnedSize = true;
    zr::Log::Warning("DrawLineDispatcher: _Size (" + std::to_string(_Size.x) + ", " + std::to_string(_Size.y) +
                     ") is no line's cross-section; drawing (" + std::to_string(kDefaultSize.x) + ", " +
                     std::to_string(kDefaultSize.y) + ")");
  }
  return kDefaultSize;
}

std::shared_ptr<Presenter::IDrawLinePresenter> DrawLineDispatcher::Dispatch(Const::kDrawLineType type) {
  if (!_factory) {
    zr::Log::Warning("DrawLineDispatcher: no presenter factory; the line cannot start");
    return std::make_shared<InertLine>();
  }
  const zr::Vector2 size = UsableSize();
  zr::Transform* parent = _container ? &_container->transform() : &transform();
  zr::SceneObject* object = nullptr;
  if (!_Prefab.path.empty()) {
    object = zr::Instantiate(_Prefab.path, parent);
    if (!object)
      zr::Log::Warning("DrawLineDispatcher: cannot spawn the line template '" + _Prefab.path +
                       "'; using a plain line");
  }
  if (!object) object = BuildPlainLine(parent, size);
  // At the container's origin, whatever offset the template carries.
  object->transform().SetLocalPosition(zr::Vector3::zero);

  auto* viewComponent = object->GetComponentInChildren<View::IDrawLineView>(true);
  if (!viewComponent) {
    // A template without a line view still gets a visible line.
    zr::Log::Warning("DrawLineDispatcher: the line template has no line view; using a plain line");
    zr::Destroy(object);
    // The variable is reassigned too, so the clean-up after a failed factory destroys the plain
    // line and not the template a second time.
    object = BuildPlainLine(parent, size);
    viewComponent = object->GetComponent<View::IDrawLineView>();
  }
  viewComponent->SetType(type);
  // The view interface is not itself an engine object, so the cast finds the object behind it, and
  // the Ref is given both pointers.
  auto* owner = dynamic_cast<zr::Object*>(viewComponent);
  auto presenter = _factory(zr::Ref<View::IDrawLineView>(owner, viewComponent), size);
  if (!presenter) {
    // Nothing would ever remove this object: take it away now.
    zr::Log::Warning("DrawLineDispatcher: the presenter factory made no line; the line cannot start");
    zr::Destroy(object);
    return std::make_shared<InertLine>();
  }
  return presenter;
}

void DrawLineDispatcher::Fields(zr::FieldVisitor& f) {
  f("_Prefab", _Prefab);
  f("_Size", _Size);
  f("_container", _container);
}

}  // namespace App::Game::Dispatcher
