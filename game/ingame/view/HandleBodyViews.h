#pragma once
// Handle skins: spinning parts (bar, propeller) or particle trails.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ingame/view/IHandleBodyView.h"

namespace zr {
class ParticleSystem;
}
namespace MardleLib {
class RotationController;
}

namespace App::Game::View {

// Its spinners turn while riding.
class HandleBarView : public zr::Component, public IHandleBodyView {
  ZR_COMPONENT(HandleBarView)
 public:
  void Fields(zr::FieldVisitor& f) override;
  void PlayStart() override;
  void Rewind(float duration) override;

  std::vector<zr::Ref<MardleLib::RotationController>> _rotationControllers;
};

// Its particle effects play while riding.
class HandleSimpleView : public zr::Component, public IHandleBodyView {
  ZR_COMPONENT(HandleSimpleView)
 public:
  void Fields(zr::FieldVisitor& f) override;
  void PlayStart() override;
  void Rewind(float duration) override;

  std::vector<zr::Ref<zr::ParticleSystem>> _particleSystems;
};

}  // namespace App::Game::View
