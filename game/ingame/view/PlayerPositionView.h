#pragma once
// Marks where the player starts. The rider preview placed on it for
// authoring (_dummyObject) is removed when the stage is spawned.
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace App::Game::View {

class PlayerPositionView : public zr::Component {
  ZR_COMPONENT(PlayerPositionView)

 public:
  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::SceneObject> _dummyObject;

 protected:
  void Awake() override;
};

}  // namespace App::Game::View
