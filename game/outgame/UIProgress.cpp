/*
 * Eases a bar's fill towards a target: SetProgress moves only the target and Update closes part of
 * the gap each frame, while SetProgressImmediately sets both values so that Update has nothing
 * left to do. The separator lines are independent of the fill.
 */
#include "game/outgame/UIProgress.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace App::Core::View {

namespace {

bool Approximately(float a, float b) {
  // The tolerance scales with the larger value, and its small floor matters at zero: without it,
  // two zeros would test 0 < 0 and count as different.
  const float tolerance =
      std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8.f);
  return std::fabs(b - a) < tolerance;
}

}  // namespace

void UIProgress::Fields(zr::FieldVisitor& f) {
  f("_mBarImage", _mBarImage);
  f("_PrefabSeparateLineRect", _PrefabSeparateLineRect);
}

void UIProgress::Awake() {
  if (auto* bar = _mBarImage.get()) bar->SetFillAmount(0.f);
}

void UIProgress::SetSeparate(int count) {
  for (auto& line : _separateLineObjects)
    if (auto* object = line.get()) zr::Destroy(object);
  _separateLineObjects.clear();
  // The old lines are already gone here, so a count of 0 or 1 clears the bar.
  if (count < 2 || _PrefabSeparateLineRect.empty()) return;
  auto* bar = _mBarImage.get();
  const float w = bar ? bar->rectTransform().sizeDelta().x : 0.f;
  for (int i = 1; i < count; ++i) {
    auto* line = zr::Instantiate(_PrefabSeparateLineRect, &transform());
    if (!line) return;
    // Positions run from the bar's middle: with w = 400 and count = 4 the lines land at -100, 0
    // and 100.
    if (auto* rect = line->GetComponent<zr::RectTransform>())
      rect->SetAnchoredPosition({w / static_cast<float>(count) * static_cast<float>(i) - w * 0.5f, 0.f});
    _separateLineObjects.emplace_back(line);
  }
}

void UIProgress::SetProgress(float progress) { _mTargetProgress = progress; }

void UIProgress::SetProgressImmediately(float progress) {
  _mTargetProgress = _mCurrentProgress = progress;
  if (auto* bar = _mBarImage.get()) bar->SetFillAmount(progress);
}

void UIProgress::Update() {
  if (Approximately(_mCurrentProgress, _mTargetProgress)) return;
  // A 0.05 s frame closes 0.2 of the gap, so 0 to 1 goes 0.2, then 0.36. The clamp makes a frame
  // longer than 0.25 s land on the target instead of overshooting.
  _mCurrentProgress +=
      (_mTargetProgress - _mCurrentProgress) * std::clamp(zr::Time::deltaTime() * 4.f, 0.f, 1.f);
  if (auto* bar = _mBarImage.get()) bar->SetFillAmount(_mCurrentProgress);
}

}  // namespace App::Core::View
