#pragma once
// Moves a position along waypoints at constant speed: the eased progress maps
// to distance along the path (so with Ease::Linear the speed is constant in
// time; the default ease slows down towards the end). The path starts where
// the target is when the tween starts and runs through every waypoint (relative
// tweens take the waypoints as offsets from that start).
//
// Constant speed comes from an arc-length table. For Linear paths the table is
// the polyline itself (segment lengths are exact, `resolution` is unused); for
// CatmullRom paths each segment is measured with `resolution` samples, and
// positions in between are read back from the curve, not from the samples.
// An easing that overshoots stops at the path's ends.
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace zr {

class PathTween final : public Tween {
 public:
  PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> waypoints,
            float duration, PathType type, int resolution);

  // Known once the tween has started.
  float length() const { return _samples.empty() ? 0.f : _samples.back().distance; }
  Vector3 PointAtDistance(float distance) const;

  void Release() override;

 protected:
  bool Startup() override;
  void RenderLoop(int loop, double position) override;

 private:
  struct Sample {
    float distance;  // along the path from its start
    float param;     // segment index + fraction along it
  };
  Vector3 PointAtParam(float param) const;
  Vector3 ControlPoint(int index) const;

  std::function<Vector3()> _getter;
  std::function<void(Vector3)> _setter;
  std::vector<Vector3> _waypoints;
  PathType _type;
  int _resolution;
  std::vector<Vector3> _points;  // start + waypoints, once started
  std::vector<Sample> _samples;
};

}  // namespace zr
