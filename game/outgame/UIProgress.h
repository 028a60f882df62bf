#pragma once
// A segmented progress bar: a filled image eased towards its target each
// frame, with separator lines that divide it into equal segments.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace zr {
class Image;
}

namespace App::Core::View {

class UIProgress final : public zr::Component {
  ZR_COMPONENT(UIProgress)

 public:
  // `count` segments, drawn as `count` - 1 lines across the bar; fewer than
  // two segments draw none.
  void SetSeparate(int count);
  // The fill eases towards `progress` (0..1).
  void SetProgress(float progress);
  void SetProgressImmediately(float progress);

  float currentProgress() const { return _mCurrentProgress; }
  float targetProgress() const { return _mTargetProgress; }
  const std::vector<zr::Ref<zr::SceneObject>>& separateLineObjects() const { return _separateLineObjects; }

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Image> _mBarImage;
  std::string _PrefabSeparateLineRect;

 protected:
  void Awake() override;
  void Update() override;

 private:
  float _mTargetProgress = 0.f;
  float _mCurrentProgress = 0.f;
  std::vector<zr::Ref<zr::SceneObject>> _separateLineObjects;
};

}  // namespace App::Core::View
