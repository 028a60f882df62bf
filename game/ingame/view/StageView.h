#pragma once
// The stage template's root: gathers the stage objects below it when the
// stage starts and fans the attempt's lifecycle out to them, in hierarchy
// order. Objects under an inactive object at that moment are left out.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/ingame/view/IStageView.h"

namespace App::Game::View {

class IStageObjectView;
class IGoalView;
class TutorialFingerView;

class StageView : public zr::Component, public IStageView {
  ZR_COMPONENT(StageView)

 public:
  float FovScale() const override { return _FovScale; }
  zr::Transform* GetPlayerPositionTransform() override;
  void DrawStart() override;
  void PlayStart() override;
  void CountDownStart() override;
  void CountDownStop() override;
  void Clear() override;
  void GameOver() override;
  void Rewind(float duration) override;
  void DidRewind() override;

  // Gathers the stage objects, the goal and the tutorial finger; runs once,
  // at Start. Lifecycle calls that come earlier gather first.
  void Gather();

  const std::vector<zr::Ref<IStageObjectView>>& stageObjectViews() const { return _stageObjectViews; }
  bool isTutorial() const { return _isTutorial; }

  void Fields(zr::FieldVisitor& f) override;

  float _FovScale = 1.0f;
  zr::Ref<zr::SceneObject> _playerPosition;
  zr::Ref<TutorialFingerView> _tutorialFingerView;

 protected:
  void Start() override;

 private:
  template <class F>
  void ForEachStageObject(F&& call);

  std::vector<zr::Ref<IStageObjectView>> _stageObjectViews;
  zr::Ref<IGoalView> _goalView;
  bool _isTutorial = false;
  bool _gathered = false;
};

}  // namespace App::Game::View
