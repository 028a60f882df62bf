#include "game/ingame/view/StageCameraView.h"

#include "engine/core/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "game/data/PlayingDataManager.h"

namespace App::Game::View {

void StageCameraView::Awake() {
  for (const auto& camera : _cameras) _orgFov.push_back(camera ? camera->fieldOfView() : 60.f);
}

void StageCameraView::SetupChangeFovSubscribe() {
  // A new stage replaces the previous subscription.
  _fovSubscription.Dispose();
  _fovSubscription = App::Core::Manager::PlayingDataManager::I().ObservableFovScale().Subscribe([this](float scale) {
    // A larger scale shows more of the stage; nonsense values leave the lens alone.
    if (!(scale > 0.01f) || !(scale < 100.f)) return;
    for (std::size_t i = 0; i < _cameras.size() && i < _orgFov.size(); ++i)
      if (auto* camera = _cameras[i].get()) camera->SetFieldOfView(_orgFov[i] * scale);
  });
  // Ends with the component even when it never woke (and so gets no OnDestroy).
  Disposables().Add(_fovSubscription);
}

void StageCameraView::OnDestroy() { _fovSubscription.Dispose(); }

void StageCameraView::Fields(zr::FieldVisitor& f) { f("_cameras", _cameras); }

}  // namespace App::Game::View
