/*
 * Component bodies that restyle the stage whenever the playing state's floor or location changes.
 * In Awake each one subscribes to the playing data manager, and its handler turns the new enum
 * value into an index through WrapIndex, then switches objects, a material or a colour. Because
 * the current value is delivered during Subscribe itself, whatever a handler reads has to be ready
 * before that call. The backdrop view also listens to the camera adjuster's scale, so its size and
 * its visible object change independently.
 */
#include "game/ingame/view/StageLookViews.h"

#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/data/PlayingDataManager.h"
#include "game/util/CameraViews.h"

namespace App::Game::View {
namespace {

App::Core::Manager::PlayingDataManager& Playing() { return App::Core::Manager::PlayingDataManager::I(); }

}  // namespace

int WrapIndex(int value, int count) {
  // An empty list has no valid index, and this test also keeps the modulo below from dividing by
  // zero.
  if (count <= 0) return -1;
  const int r = value % count;
  // In C++ the remainder takes the sign of the dividend: -1 % 3 is -1, which becomes 2 here, while
  // 7 % 3 is already 1.
  return r < 0 ? r + count : r;
}

void ShowOnly(const std::vector<zr::Ref<zr::SceneObject>>& objects, int index) {
  // Everything goes off before one goes on, so an object listed twice still ends up active if
  // either entry is chosen.
  for (const auto& o : objects)
    if (auto* obj = o.get()) obj->SetActive(false);
  // No wrapping happens here: an index outside the list leaves all of them off, so callers pass it
  // through WrapIndex first.
  if (index < 0 || index >= static_cast<int>(objects.size())) return;
  if (auto* obj = objects[static_cast<size_t>(index)].get()) obj->SetActive(true);
}

// --------------------------------------------------------------------- FloorView

void FloorView::Fields(zr::FieldVisitor& f) { f("_objects", _objects); }

int FloorView::ActiveIndex(int floorType, int count) {
  // Tested before wrapping, since the modulo would otherwise turn None into some object's index.
  if (floorType == static_cast<int>(Const::kFloorType::None)) return -1;
  return WrapIndex(floorType, count);
}

void FloorView::Awake() {
  Disposables().Add(Playing().ObservableFloor().Subscribe(
      [this](const Const::kFloorType& v) { Apply(static_cast<int>(v)); }));
}

void FloorView::Apply(int floorType) {
  ShowOnly(_objects, ActiveIndex(floorType, static_cast<int>(_objects.size())));
}

// ---------------------------------------------------- LocationChangeMaterialView

void LocationChangeMaterialView::Fields(zr::FieldVisitor& f) {
  f("_Renderer", _Renderer);
  f("_Materials", _Materials);
}

void LocationChangeMaterialView::Awake() {
  // The list must be filled before the subscription below, whose first value already indexes it.
  _loaded.clear();
  for (const auto& path : _Materials) {
    auto material = path.empty() ? nullptr : zr::Material::Load(path.path);
    if (!material) zr::Log::Warning("LocationChangeMaterialView: no material \"" + path.path + "\"");
    // A failed load still adds its null entry, so later materials keep the index of their
    // location; choosing that entry leaves the renderer's current material in place.
    _loaded.push_back(std::move(material));
  }
  Disposables().Add(Playing().ObservableLocation().Subscribe([this](const Const::kLocation& v) {
    const int i = WrapIndex(static_cast<int>(v), static_cast<int>(_loaded.size()));
    auto* renderer = _Renderer.get();
    if (i < 0 || !renderer || !_loaded[static_cast<size_t>(i)]) return;
    renderer->SetSharedMaterial(_loaded[static_cast<size_t>(i)]);
  }));
}

// ------------------------------------------------------------ LocationMostBgView

void LocationMostBgView::Fields(zr::FieldVisitor& f) {
  f("_Colors", _Colors);
  f("_renderer", _renderer);
}

void LocationMostBgView::Awake() {
  Disposables().Add(Playing().ObservableLocation().Subscribe([this](const Const::kLocation& v) {
    const int i = WrapIndex(static_cast<int>(v), static_cast<int>(_Colors.size()));
    auto* renderer = _renderer.get();
    if (i < 0 || !renderer) return;
    // The renderer's own instance: other users of the material keep theirs.
    if (auto material = renderer->material()) material->SetColor(_Colors[static_cast<size_t>(i)]);
  }));
}

// ----------------------------------------------------- LocationChangeVisibleView

void LocationChangeVisibleView::Fields(zr::FieldVisitor& f) {
  f("_followCameraAdjustFieldOfView", _followCameraAdjustFieldOfView);
  f("_objects", _objects);
}

void LocationChangeVisibleView::Awake() {
  Disposables().Add(Playing().ObservableLocation().Subscribe([this](const Const::kLocation& v) {
    ShowOnly(_objects, WrapIndex(static_cast<int>(v), static_cast<int>(_objects.size())));
  }));
  // The stage template cannot name the scene's camera: take the scene's adjuster.
  if (!_followCameraAdjustFieldOfView)
    _followCameraAdjustFieldOfView = zr::FindObjectOfType<MardleLib::View::CameraAdjustFieldOfView>();
  if (auto* adjust = _followCameraAdjustFieldOfView.get())
    FollowChangeScale(adjust->ObservableOnChangeScale());
}

void LocationChangeVisibleView::FollowChangeScale(const zr::Observable<float>& changeScale) {
  // Dropping the earlier subscription first leaves one source driving the scale, however often
  // this is called.
  _scaleSubscription.Dispose();
  _scaleSubscription = changeScale.Subscribe([this](const float& s) {
    // A scale of 1 keeps the backdrop at size 1, and 1.5 makes it 2.
    const float k = ScaleFor(s);
    transform().SetLocalScale(zr::Vector3(k, k, k));
  });
  Disposables().Add(_scaleSubscription);
}

}  // namespace App::Game::View
