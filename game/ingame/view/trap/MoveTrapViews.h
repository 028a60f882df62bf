#pragma once
// Traps that travel a path: the moving block (a stage object that knocks the
// rider off with a clash) sets off when the ride starts; the moving trap
// hurts as its template says and either moves all the time or, like the
// block, only during the ride. Both glide back to the path's first point on
// a rewind.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "game/ingame/view/IStageTrapView.h"
#include "game/ingame/view/trap/StageObjectViewBase.h"

namespace MardleLib {
class MoveAlongPositionsController;
class AbstractPathProvider;
namespace EditorUtils {
class PathGenerator;
}
}  // namespace MardleLib

namespace App::Game::View {

// Sets `mover` off along `path` and returns the path.
void StartPath(MardleLib::MoveAlongPositionsController* mover, const std::vector<zr::Vector3>& path);
// Stops `mover` and tweens its object to the first point of `path` (if any)
// over `duration` seconds.
zr::TweenHandle StopAndReturn(MardleLib::MoveAlongPositionsController* mover,
                              const std::vector<zr::Vector3>& path, float duration);

class MoveBlockTrapView final : public zr::Component, public IStageTrapView, public StageObjectViewBase {
  ZR_COMPONENT(MoveBlockTrapView)

 public:
  bool ForceFall() const override { return true; }
  bool ForceDead() const override { return false; }
  Const::kDeadType DeadType() const override { return Const::kDeadType::Clash; }
  void PlayStart() override;
  void Rewind(float duration) override;

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<MardleLib::MoveAlongPositionsController> _moveController;
  zr::Ref<MardleLib::EditorUtils::PathGenerator> _pathGenerator;

 private:
  std::vector<zr::Vector3> _path;
  zr::TweenHandle _rewindTween;
};

class MoveTrapView final : public zr::Component, public IStageTrapView, public StageObjectViewBase {
  ZR_COMPONENT(MoveTrapView)

 public:
  bool ForceFall() const override { return _ForseFall; }
  bool ForceDead() const override { return _ForseDead; }
  Const::kDeadType DeadType() const override { return _DeadType; }
  void PlayStart() override;
  void Rewind(float duration) override;

  void Fields(zr::FieldVisitor& f) override;

  bool _AlwaysMove = true;
  bool _ForseFall = false;
  bool _ForseDead = false;
  Const::kDeadType _DeadType = Const::kDeadType::None;
  zr::Ref<MardleLib::MoveAlongPositionsController> _moveController;
  zr::Ref<MardleLib::AbstractPathProvider> _pathProvider;

 protected:
  void Start() override;

 private:
  std::vector<zr::Vector3> Path() const;

  std::vector<zr::Vector3> _path;
  zr::TweenHandle _rewindTween;
};

}  // namespace App::Game::View
