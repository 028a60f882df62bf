/*
 * Collects the stage-object and goal interfaces below this object once and forwards the attempt's
 * lifecycle calls to them. The forwarding methods gather first, so a call that arrives before
 * Start still reaches the full list. The stored Refs follow the life of the implementing
 * components, which is why each is checked again before use. Play start and rewind also switch the
 * tutorial finger.
 */
#include "game/ingame/view/StageView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/ingame/view/IGoalView.h"
#include "game/ingame/view/IStageObjectView.h"
#include "game/ingame/view/TutorialFingerView.h"

namespace App::Game::View {
namespace {

// The interface with the life of the component that implements it.
template <class I>
std::vector<zr::Ref<I>> InterfacesBelow(const zr::SceneObject& root) {
  std::vector<zr::Ref<I>> out;
  root.VisitHierarchy(false, [&](const zr::SceneObject& o) {
    // The cast crosses from the component to an interface it may not implement; null means it does
    // not, and the component is passed over.
    for (const auto& c : o.components())
      if (auto* i = dynamic_cast<I*>(c.get())) out.emplace_back(c.get(), i);
    return true;
  });
  return out;
}

}  // namespace

void StageView::Fields(zr::FieldVisitor& f) {
  f("_FovScale", _FovScale);
  f("_playerPosition", _playerPosition);
  f("_tutorialFingerView", _tutorialFingerView);
}

void StageView::Start() { Gather(); }

void StageView::Gather() {
  if (_gathered) return;
  // Set before the work, so a call that comes back in while gathering returns at once.
  _gathered = true;
  _stageObjectViews = InterfacesBelow<IStageObjectView>(sceneObject());
  const auto goals = InterfacesBelow<IGoalView>(sceneObject());
  // The first goal found is the one used; further goals get no countdown calls.
  _goalView = goals.empty() ? zr::Ref<IGoalView>() : goals.front();
  // Decided once here. Later code tests the finger again as well, since it may have been destroyed
  // since.
  _isTutorial = static_cast<bool>(_tutorialFingerView);
  if (_isTutorial) _tutorialFingerView->Show();
}

template <class F>
void StageView::ForEachStageObject(F&& call) {
  Gather();
  // A copy: a stage object may be destroyed by what it is told.
  const auto views = _stageObjectViews;
  for (const auto& v : views)
    if (auto* view = v.get()) call(*view);
}

// Null when no start object is set or it is gone, so callers have to check.
zr::Transform* StageView::GetPlayerPositionTransform() {
  auto* start = _playerPosition.get();
  return start ? &start->transform() : nullptr;
}

void StageView::DrawStart() {
  ForEachStageObject([](IStageObjectView& v) { v.DrawStart(); });
}

void StageView::PlayStart() {
  // Must come before the test: otherwise _isTutorial would still be false on an early call, and
  // the gathering inside ForEachStageObject would show the finger after play began.
  Gather();
  if (_isTutorial && _tutorialFingerView) _tutorialFingerView->Hide();
  ForEachStageObject([](IStageObjectView& v) { v.PlayStart(); });
}

void StageView::CountDownStart() {
  Gather();
  if (auto* goal = _goalView.get()) goal->CountDownStart();
}

void StageView::CountDownStop() {
  Gather();
  if (auto* goal = _goalView.get()) goal->CountDownCancel();
}

void StageView::Clear() {
  ForEachStageObject([](IStageObjectView& v) { v.Clear(); });
}

void StageView::GameOver() {
  ForEachStageObject([](IStageObjectView& v) { v.GameOver(); });
}

void StageView::Rewind(float duration) {
  ForEachStageObject([duration](IStageObjectView& v) { v.Rewind(duration); });
}

void StageView::DidRewind() {
  Gather();
  if (_isTutorial && _tutorialFingerView) _tutorialFingerView->Show();
  ForEachStageObject([](IStageObjectView& v) { v.DidRewind(); });
}

}  // namespace App::Game::View
