#pragma once
// A curve made of cubic Bezier segments through control points, each with an
// incoming and an outgoing handle (offsets from the point, in the object's
// space). The curve is sampled into a vertex list in world space, evenly in
// the curve parameter, `_SamplesPerSegment` vertices per segment, the last
// control point (or, closed, the first again) ending the list.
//
//   { "type": "BezierPath", "_Closed": false, "_SamplesPerSegment": 12,
//     "_ControlPoints": [ { "position": [0, 0, 0], "handleOut": [1, 0, 0] },
//                         { "position": [4, 2, 0], "handleIn": [-1, 0, 0] } ] }
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace MardleLib {

class BezierPath : public zr::Component {
  ZR_COMPONENT(BezierPath)
 public:
  struct ControlPoint {
    zr::Vector3 position;
    zr::Vector3 handleIn;   // towards the previous point
    zr::Vector3 handleOut;  // towards the next point
    void Fields(zr::FieldVisitor& f);
  };

  void Fields(zr::FieldVisitor& f) override;

  // The sampled curve, world positions; follows the object's current pose.
  int vertexCount() const;
  zr::Vector3 GetVertex(int index) const;
  std::vector<zr::Vector3> Vertices() const;

  // Local position on segment `segment` at parameter t in 0..1.
  zr::Vector3 EvaluateLocal(int segment, float t) const;
  int segmentCount() const;

  std::vector<ControlPoint> _ControlPoints;
  bool _Closed = false;
  int _SamplesPerSegment = 10;
};

}  // namespace MardleLib
