#pragma once
// The clear particles. Handed to the in-game controller; the clear
// sequence does not play them.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zr {
class ParticleSystem;
}

namespace App::Game::View {

class ClearParticlePresenter : public zr::Component {
  ZR_COMPONENT(ClearParticlePresenter)
 public:
  void Play();
  void Fields(zr::FieldVisitor& f) override;

  std::vector<zr::Ref<zr::ParticleSystem>> _particles;
};

}  // namespace App::Game::View
