/*
 * Pairs one physics body with its recorder and carries a one-time clear signal beside them. Setup
 * must come first: until then PlayStart and Reward find empty references and do nothing.
 */
#include "game/ingame/view/HumanParts.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/ingame/view/MemoryObject.h"

namespace App::Game::View {

void HumanParts::Setup(zr::Rigidbody* rigidbody, MemoryObject* memoryObject) {
  _rigidbody = zr::Ref<zr::Rigidbody>(rigidbody);
  _memoryObject = zr::Ref<MemoryObject>(memoryObject);
}

void HumanParts::PlayStart() {
  if (auto* memory = _memoryObject.get()) memory->RecordStart();
}

void HumanParts::Reward(float duration) {
  // A kinematic body ignores forces, so physics does not pull against the recorder.
  if (auto* body = _rigidbody.get()) body->SetIsKinematic(true);
  if (auto* memory = _memoryObject.get()) memory->Rewind(duration);
}

void HumanParts::Break() {
  _status = kStatus::Break;
  for (auto* joint : sceneObject().GetComponents<zr::Joint>()) zr::Destroy(joint);
}

void HumanParts::Fix() {
  if (_clearSubject->fixed) return;
  // Set before sending, so a subscriber that calls Fix or subscribes again during OnNext meets the
  // finished state.
  _clearSubject->fixed = true;
  _clearSubject->subject.OnNext();
  _clearSubject->subject.OnCompleted();
}

zr::Observable<zr::Unit> HumanParts::ObservableClear() const {
  // The lambda shares ownership of the state, so the observable can outlive the part.
  return zr::Observable<zr::Unit>::Create([state = _clearSubject](zr::Observer<zr::Unit> observer) {
    if (state->fixed) {
      if (observer.onNext) observer.onNext(zr::Unit{});
      if (observer.onCompleted) observer.onCompleted();
      return zr::Disposable::Empty();
    }
    return state->subject.Subscribe(std::move(observer));
  });
}

}  // namespace App::Game::View
