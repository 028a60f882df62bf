/*
 * Joins a path follower, a motion recorder and a swappable skin into one handle. Awake takes the
 * follower's own speed as the base, then hooks up the end of the path, blocking contacts, skin and
 * speed. From then on the skin and speed handlers keep the body view and the follower's speed
 * current, while PlayStart and Rewind drive the three pieces together. A piece that is missing has
 * its step skipped.
 */
#include "game/ingame/view/HandleView.h"

#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/data/PlayingDataManager.h"
#include "game/ingame/const/TagsAndLayers.h"
#include "game/ingame/view/HandleUtil.h"
#include "game/ingame/view/IHandleBodyView.h"
#include "game/ingame/view/MemoryObject.h"
#include "game/ingame/view/StageLookViews.h"
#include "game/util/MoveAlongPositionsController.h"

namespace App::Game::View {

namespace {

// What the handle cannot ride through.
bool BlocksTheRoute(const zr::SceneObject& other) {
  return other.CompareTag(Const::InspectorData::Tag::Goal) ||
         other.CompareTag(Const::InspectorData::Tag::GoalBottom) ||
         other.CompareTag(Const::InspectorData::Tag::StageObject);
}

}  // namespace

void HandleView::Fields(zr::FieldVisitor& f) {
  f("_moveController", _moveController);
  f("_memoryObject", _memoryObject);
  f("_BodyObjects", _BodyObjects);
}

void HandleView::Awake() {
  if (auto* mover = _moveController.get()) {
    // Read before the speed subscription below: ChangeSpeed multiplies this base, and a level
    // arriving earlier would multiply the initial 0.
    _orgSpeed = mover->Speed;
    _reachedHandler = mover->DelegateOnReached.Add([this] {
      if (zr::Trace::enabled()) zr::Trace::Event("handle_reached", {{"object", sceneObject().name()}});
      _reachedSubject.OnNext();
    });
  } else {
    zr::Log::Warning("HandleView '" + sceneObject().name() + "': no _moveController; the handle cannot ride");
  }

  zr::OnTriggerEnterAsObservable(*this)
      .Subscribe([this](zr::Collider* other) {
        if (!other || !BlocksTheRoute(other->sceneObject())) return;
        if (zr::Trace::enabled())
          zr::Trace::Event("handle_impossible_route",
                           {{"other", other->sceneObject().name()}, {"tag", other->sceneObject().tag()}});
        _impossibleRouteSunject.OnNext();
      })
      .AddTo(*this);

  auto& playing = Core::Manager::PlayingDataManager::I();
  playing.ObservableHandleType()
      .Subscribe([this](const Const::kHandleType& type) { SetSkin(type); })
      .AddTo(*this);
  playing.ObservableHandleSpeed()
      .Subscribe([this](const Const::kHandleSpeed& speed) { ChangeSpeed(speed); })
      .AddTo(*this);
}

void HandleView::OnDestroy() {
  // The handler captures this view, so it has to leave the follower's list before the view is
  // gone.
  if (auto* mover = _moveController.get()) mover->DelegateOnReached.Remove(_reachedHandler);
}

void HandleView::SetSkin(Const::kHandleType handleType) {
  const int index = WrapIndex(static_cast<int>(handleType), static_cast<int>(_BodyObjects.size()));
  ShowOnly(_BodyObjects, index);
  // Dropped before the early returns, so a skin without a body view leaves none behind and
  // PlayStart does not set off the previous one.
  _handleBodyView.Reset();
  if (index < 0) return;
  zr::SceneObject* body = _BodyObjects[static_cast<size_t>(index)].get();
  if (!body) return;
  // The reference needs a component as its owner, and the interface is a separate base, so a
  // cross-cast finds it. If that fails, the reference stays empty.
  if (auto* view = body->GetComponentInChildren<IHandleBodyView>(true))
    if (auto* owner = dynamic_cast<zr::Component*>(view))
      _handleBodyView = zr::Ref<IHandleBodyView>(owner, view);
}

void HandleView::ChangeSpeed(Const::kHandleSpeed speedType) {
  // Scales the base, not the current speed, so levels do not compound: base 4 gives 6 at Fast and
  // then 8 at VeryFast, not 12.
  if (auto* mover = _moveController.get()) mover->SetSpeed(_orgSpeed * HandleUtil::GetSpeed(speedType));
}

void HandleView::PlayStart(const std::vector<zr::Vector3>& path) {
  if (zr::Trace::enabled()) {
    const auto* mover = _moveController.get();
    zr::Trace::Event("handle_ride_start", {{"points", static_cast<int>(path.size())},
                                           {"speed", mover ? mover->GetSpeed() : 0.0f}});
  }
  if (auto* memory = _memoryObject.get()) memory->RecordStart();
  if (auto* mover = _moveController.get()) {
    mover->SetPositions(path);
    mover->Play();
  }
  if (auto* body = _handleBodyView.get()) body->PlayStart();
}

zr::Vector3 HandleView::RideVelocity() const {
  const auto* mover = _moveController.get();
  if (!mover || !mover->isPlaying()) return zr::Vector3::zero;
  // The way it heads over the next moment of the ride rather than the first
  // short step: a drawn line begins with a hop from the handle onto the surface.
  const float lookAhead = mover->GetSpeed() * kRideVelocityLookAhead;
  const auto rest = mover->GetRestPositions();
  float travelled = 0;
  zr::Vector3 heading = zr::Vector3::zero;
  // At speed 5 the look-ahead is 1. Remaining points at 0, 0.3 and 1.5 along a line give 0.3 after
  // the first step, so the second is taken too and the heading runs from 0 to 1.5. The step that
  // crosses the limit counts whole.
  for (size_t i = 1; i < rest.size() && travelled < lookAhead; ++i) {
    travelled += zr::Vector3::Distance(rest[i - 1], rest[i]);
    heading = rest[i] - rest[0];
  }
  return heading.normalized() * mover->GetSpeed();
}

void HandleView::Rewind(float duration) {
  if (zr::Trace::enabled()) zr::Trace::Event("handle_rewind", {{"duration", duration}});
  // The follower stops before the recorder starts, so the two do not both move the handle.
  if (auto* mover = _moveController.get()) mover->Stop();
  if (auto* memory = _memoryObject.get()) memory->Rewind(duration);
  if (auto* body = _handleBodyView.get()) body->Rewind(duration);
}

}  // namespace App::Game::View
