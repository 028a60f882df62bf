#pragma once
// The hint that shows a first-time player how to draw: a hand drawn over the
// stage presses on the handle, traces the line its child points mark (in the
// stage, so it fits every screen the camera frames) and lifts off, leaving a
// dotted trail, over and over. Hidden when created; the stage view shows it
// until the ride starts and after every rewind.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace zr {
class RectTransform;
class Image;
class SceneObject;
}  // namespace zr

namespace App::Game::View {

class TutorialFingerView : public zr::Component {
  ZR_COMPONENT(TutorialFingerView)

 public:
  void Show();
  void Hide();
  void Fields(zr::FieldVisitor& f) override;

  // Seconds of one stroke: press, trace, lift and fade.
  float _Period = 2.6f;
  // Dots of the trail along the whole line.
  int _TrailDots = 16;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Build();
  void Place();
  // The point `along` (0..1) the line its children mark, by length, in world space.
  zr::Vector3 PointAt(float along) const;

  float _time = 0.f;
  float _away = 0.f;  // 1 while the player's own finger is down
  zr::Ref<zr::SceneObject> _overlay;
  zr::Ref<zr::RectTransform> _hand;
  zr::Ref<zr::RectTransform> _ring;
  std::vector<zr::Ref<zr::RectTransform>> _dots;
};

}  // namespace App::Game::View
