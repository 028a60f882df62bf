#pragma once
// One body part of the rider: its physics body and its motion recorder, added
// to every body when the body view starts.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace zr {
class Rigidbody;
}

namespace App::Game::View {

class MemoryObject;

class HumanParts : public zr::Component {
  ZR_COMPONENT(HumanParts)

 public:
  ZR_ENUM_IN_CLASS(kStatus, int, None = 0, Break = 1)

  void Setup(zr::Rigidbody* rigidbody, MemoryObject* memoryObject);
  // Starts recording the part's pose.
  void PlayStart();
  // Kinematic, then back to the recorded pose over `duration` seconds.
  void Reward(float duration);
  // Lets the part come loose: every joint on its object goes.
  void Break();
  // Sends the one value of ObservableClear and completes it.
  void Fix();

  // Keeps its value for late subscribers once Fix has run.
  zr::Observable<zr::Unit> ObservableClear() const;

  zr::Rigidbody* rigidbody() const { return _rigidbody.get(); }
  MemoryObject* memoryObject() const { return _memoryObject.get(); }
  kStatus status() const { return _status; }

 private:
  struct ClearState {
    zr::Subject<zr::Unit> subject;
    bool fixed = false;
  };
  std::shared_ptr<ClearState> _clearSubject = std::make_shared<ClearState>();
  zr::Ref<zr::Rigidbody> _rigidbody;
  zr::Ref<MemoryObject> _memoryObject;
  kStatus _status = kStatus::None;
};

}  // namespace App::Game::View
