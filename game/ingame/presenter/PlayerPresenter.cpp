/*
 * Turns the body's contacts, the handle's signals and the counter's fill into the rider's state,
 * and reports the outcome as events. Contacts enter through OnHit, which sorts them by tag and
 * passes them to Fall, Damage, Dead or Landing. Whether he has let go is kept apart from the none,
 * landing or dead status, because a landing counts only after he has let go. State is written
 * before the matching event goes out, since subscribers run inside the call and may call straight
 * back in.
 */
#include "game/ingame/presenter/PlayerPresenter.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/Rigidbody.h"
#include "game/ingame/const/TagsAndLayers.h"
#include "game/ingame/view/ClearCounterView.h"
#include "game/ingame/view/IHandleView.h"
#include "game/ingame/view/IHumanViews.h"
#include "game/ingame/view/IStageObjectView.h"
#include "game/ingame/view/IStageTrapView.h"

namespace App::Game::Presenter {
namespace {

namespace Tag = Const::InspectorData::Tag;

void TracePlayer(const char* what, const std::string& kind = {}) {
  if (!zr::Trace::enabled()) return;
  if (!kind.empty())
    zr::Trace::Event("player", {{"what", what}, {"kind", kind}});
  else
    zr::Trace::Event("player", {{"what", what}});
}

// The views are interfaces, so each is found by its interface and then cast across to its
// component, whose ref can be kept. A missing view, or one that is not a component, gives an empty
// ref.
template <class I>
zr::Ref<zr::Component> FindView(zr::SceneObject& root) {
  I* view = root.GetComponentInChildren<I>();
  auto* component = dynamic_cast<zr::Component*>(view);
  return component ? component->ref() : zr::Ref<zr::Component>();
}

template <class I>
I* As(const zr::Ref<zr::Component>& ref) {
  return dynamic_cast<I*>(ref.get());
}

}  // namespace

PlayerPresenter::PlayerPresenter(zr::SceneObject& viewObject) : _viewObject(viewObject.ref()) {
  _bodyView = FindView<View::IHumanBodyView>(viewObject);
  _deadView = FindView<View::IHumanDeadView>(viewObject);
  _clearView = FindView<View::IHumanClearView>(viewObject);
  _blowAwayView = FindView<View::IHumanBlowAwayView>(viewObject);
  _hitEffectView = FindView<View::IHumanHitEffectView>(viewObject);
  _handleView = FindView<View::IHandleView>(viewObject);
  _clearCounterView = FindView<View::ClearCounterView>(viewObject);

  // The handle's object is what the camera follows and where the next line
  // starts: the handle view's object, else a child named "Handle".
  if (auto* handle = _handleView.get()) {
    _handleObject = handle->sceneObject().ref();
  } else if (zr::Transform* named = viewObject.transform().Find("Handle")) {
    _handleObject = named->sceneObject().ref();
  } else {
    _handleObject = viewObject.ref();
  }
  // Taken now so that HandlePosition has an answer even if the object vanishes before Dispose; one
  // of the three branches above has set _handleObject.
  _lastHandlePosition = _handleObject->transform().position();

  if (auto* body = BodyView()) {
    body->ObservableOnHitParts()
        .Subscribe([this](const Const::CollisionHitData& hit) { OnHit(hit); })
        .AddTo(_compositeDisposable);
  } else {
    zr::Log::Warning("PlayerPresenter: '" + viewObject.name() +
                     "' has no body view; the rider feels nothing");
  }
  if (auto* handle = HandleView()) {
    // Reaching the end and being given an impossible route both make him let go; Fall ignores the
    // second signal if both come.
    handle->ObservableOnReached().Subscribe([this] { Fall(); }).AddTo(_compositeDisposable);
    handle->ObservableOnImpossibleRoute().Subscribe([this] { Fall(); }).AddTo(_compositeDisposable);
  }
  if (auto* counter = ClearCounter())
    counter->ObservableOnFill().Subscribe([this] { _clearSubject.OnNext(); }).AddTo(_compositeDisposable);
}

PlayerPresenter::~PlayerPresenter() {
  // The counter's stillness test calls back into this presenter.
  if (auto* counter = ClearCounter()) counter->StopCount();
  _compositeDisposable.Dispose();
}

View::IHumanBodyView* PlayerPresenter::BodyView() const { return As<View::IHumanBodyView>(_bodyView); }
View::IHumanDeadView* PlayerPresenter::DeadView() const { return As<View::IHumanDeadView>(_deadView); }
View::IHumanClearView* PlayerPresenter::ClearView() const { return As<View::IHumanClearView>(_clearView); }
View::IHumanBlowAwayView* PlayerPresenter::BlowAwayView() const {
  return As<View::IHumanBlowAwayView>(_blowAwayView);
}
View::IHumanHitEffectView* PlayerPresenter::HitEffectView() const {
  return As<View::IHumanHitEffectView>(_hitEffectView);
}
View::IHandleView* PlayerPresenter::HandleView() const { return As<View::IHandleView>(_handleView); }
View::ClearCounterView* PlayerPresenter::ClearCounter() const {
  return As<View::ClearCounterView>(_clearCounterView);
}

zr::Vector3 PlayerPresenter::HandlePosition() const {
  // The last known place once the object is gone, so a line can still start.
  if (auto* handle = _handleObject.get()) return handle->transform().position();
  return _lastHandlePosition;
}

void PlayerPresenter::PlayStart(const std::vector<zr::Vector3>& path) {
  TracePlayer("ride start");
  auto* handle = HandleView();
  if (handle) handle->PlayStart(path);
  auto* body = BodyView();
  if (!body) return;
  body->PlayStart();
  // He sets off at the handle's speed, as if he had been riding all along:
  // a standing start at full speed would fling him over the handle.
  if (!handle) return;
  const zr::Vector3 velocity = handle->RideVelocity();
  for (zr::Rigidbody* part : body->GetTransform().sceneObject().GetComponentsInChildren<zr::Rigidbody>())
    if (!part->isKinematic()) part->SetVelocity(velocity);
}

// With no body there is nothing to wait for, so he counts as still. The limit is inclusive: 6.0 is
// still, 6.1 is not.
bool PlayerPresenter::IsStill() const {
  auto* body = BodyView();
  return !body || body->GetVelocitySqrMagnitude() <= kStillSqrSpeed;
}

// Zero seconds fires the clear inside this call, so the caller must have done its own landing work
// first. Otherwise the counter runs with IsStill as its test, and its fill fires the clear through
// the subscription made in the constructor.
void PlayerPresenter::StartLandingCountDown(float duration) {
  if (duration == 0.0f) {
    _clearSubject.OnNext();
    return;
  }
  auto* counter = ClearCounter();
  if (!counter) {
    zr::Log::Warning("PlayerPresenter: no clear counter on the player; the landing clears at once");
    _clearSubject.OnNext();
    return;
  }
  counter->StartCount(duration, [this] { return IsStill(); });
}

void PlayerPresenter::Clear() {
  // Set by this call, not by the countdown's fill. From here on Damage no longer reaches the body,
  // while Fall and Dead still run.
  _isClear = true;
  if (auto* view = ClearView()) view->Execute();
}

void PlayerPresenter::Rewind(float duration) {
  TracePlayer("rewind");
  _isFall = false;
  _deadCount = 0;
  // Brings the status back to None from Landing or Dead, and sends a landing cancel even if he had
  // not landed.
  CancelLanding();
  if (auto* handle = HandleView()) handle->Rewind(duration);
  if (auto* body = BodyView()) body->Rewind(duration);
}

void PlayerPresenter::OnHit(const Const::CollisionHitData& hit) {
  zr::SceneObject* other = hit.CollisionSceneObject.get();
  if (!other) return;
  const bool isGoal = other->CompareTag(Tag::Goal);
  const bool isFloor = other->CompareTag(Tag::Floor);
  const bool isGoalBottom = other->CompareTag(Tag::GoalBottom);
  if (!isGoal && !isFloor && !isGoalBottom && !other->CompareTag(Tag::StageObject)) return;

  // Traps react to the rider, the goal to his arrival.
  if (auto* stageObject = other->GetComponent<View::IStageObjectView>())
    stageObject->OnHitHuman(BlowAwayView(), hit.HitPoint);
  // The touched object may be gone after its reaction.
  other = hit.CollisionSceneObject.get();
  if (!other) return;

  // The first goal contact while he still holds on just makes him let go; a later one lands him.
  // So contact one sets _isFall, contact two calls Landing, and contact three finds the status
  // already at Landing and does nothing.
  if (isGoal) {
    if (_isFall)
      Landing();
    else
      Fall();
    return;
  }

  if (auto* effect = HitEffectView()) effect->Execute(other, hit.SelfSceneObject.get(), hit.HitPoint);

  if (isFloor) {
    // The floor kills even an immortal rider; immortality is looked at for traps alone.
    Dead(Const::kDeadType::None);
  } else if (isGoalBottom) {
    if (_needWallFall) Damage();
  } else if (const auto* trap = other->GetComponent<View::IStageTrapView>()) {
    // An immortal rider on a deadly trap drops to the next test: he is damaged if walls make him
    // fall or the trap forces a fall, and otherwise rides on.
    if (trap->ForceDead() && !_isImmortal)
      Dead(trap->DeadType());
    else if (_needWallFall || trap->ForceFall())
      Damage();
  } else if (_needWallFall) {
    Damage();
  }
}

void PlayerPresenter::Fall() {
  if (_isFall) return;
  _isFall = true;
  TracePlayer("fall");
  if (auto* body = BodyView()) body->Fall();
}

void PlayerPresenter::Damage() {
  Fall();
  // He lets go in any case, but a dead or cleared rider takes no further damage.
  if (_status == kStatus::Dead || _isClear) return;
  if (auto* body = BodyView()) body->Damage();
}

void PlayerPresenter::Dead(Const::kDeadType deadType) {
  Fall();
  if (_status == kStatus::Dead) return;
  // Must come before the status is set, because it resets the status to None. A rider who dies
  // during the countdown goes Landing, None, Dead, and the stage hears the cancel before the
  // death. In the other order he would end at None, and the next floor contact would run the dead
  // view again.
  CancelLanding();
  _status = kStatus::Dead;
  TracePlayer("dead", zr::Enum::Name(deadType));
  if (auto* view = DeadView()) view->Execute(deadType);
  if (_deadCount++ == 0) _deadSubject.OnNext();
}

void PlayerPresenter::Landing() {
  if (_status != kStatus::None) return;
  // Set before the event, as a subscriber may start the countdown, or even clear the stage, inside
  // OnNext.
  _status = kStatus::Landing;
  TracePlayer("landing");
  _landingSubject.OnNext();
}

void PlayerPresenter::CancelLanding() {
  _status = kStatus::None;
  if (auto* counter = ClearCounter()) counter->StopCount();
  _landingCancelSubject.OnNext();
}

void PlayerPresenter::Dispose() {
  if (_disposed) return;
  _disposed = true;
  // Saved before the object is destroyed, so HandlePosition keeps returning the place where he was
  // last.
  if (auto* handle = _handleObject.get()) _lastHandlePosition = handle->transform().position();
  if (auto* view = _viewObject.get()) {
    view->SetActive(false);
    zr::Destroy(view);
  }
  _compositeDisposable.Dispose();
}

}  // namespace App::Game::Presenter
