#pragma once
// Hazard surfaces (tag Floor, so touching them is a fall to death all the
// same): water splashes at every touch near its surface, the electric floor
// sparks at the first touch of the attempt.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/ingame/view/trap/StageObjectViewBase.h"

namespace zr {
class ParticleSystem;
class SceneObject;
}  // namespace zr

namespace App::Game::View {

// Farther than this from the surface's height, a touch shows nothing.
constexpr float kSurfaceEffectHeight = 0.2f;

// Places every effect on the surface below `hitPoint` and plays it, when the
// point lies within kSurfaceEffectHeight of the surface. Whether it did.
bool ShowOnSurface(const zr::SceneObject* surface, const std::vector<zr::Ref<zr::ParticleSystem>>& particles,
                   const zr::Vector3& hitPoint);

class ElectroSurfaceView final : public zr::Component, public StageObjectViewBase {
  ZR_COMPONENT(ElectroSurfaceView)

 public:
  void OnHitHuman(IHumanBlowAwayView* blowAwayView, const zr::Vector3& hitPoint) override;
  void Rewind(float) override { _isHit = false; }

  bool isHit() const { return _isHit; }
  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::SceneObject> _surfaceTransform;
  std::vector<zr::Ref<zr::ParticleSystem>> _particles;

 private:
  bool _isHit = false;
};

class WaterSurfaceView final : public zr::Component, public StageObjectViewBase {
  ZR_COMPONENT(WaterSurfaceView)

 public:
  void OnHitHuman(IHumanBlowAwayView* blowAwayView, const zr::Vector3& hitPoint) override;

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::SceneObject> _surfaceTransform;
  std::vector<zr::Ref<zr::ParticleSystem>> _particles;
};

}  // namespace App::Game::View
