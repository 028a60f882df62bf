#pragma once
// A second contact detector on the player: solid contacts of any body below
// it with the floor, a stage object or the goal, published with only the
// first contact point.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subject.h"
#include "game/ingame/const/CollisionHitData.h"

namespace zr {
class Rigidbody;
}

namespace App::Game::View {

class IPlayerHitDetectView {
 public:
  virtual ~IPlayerHitDetectView() = default;
  virtual zr::Observable<Const::CollisionHitData> ObservableOnHit() const = 0;
};

class PlayerHitDetectView final : public zr::Component, public IPlayerHitDetectView {
  ZR_COMPONENT(PlayerHitDetectView)

 public:
  zr::Observable<Const::CollisionHitData> ObservableOnHit() const override { return _onHit.AsObservable(); }
  void Fields(zr::FieldVisitor& f) override;

  std::vector<zr::Ref<zr::Rigidbody>> _clearDetectRigidbodies;

 protected:
  void Start() override;

 private:
  zr::Subject<Const::CollisionHitData> _onHit;
};

}  // namespace App::Game::View
