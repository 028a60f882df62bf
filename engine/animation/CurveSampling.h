#pragma once
// Values of a clip's curves at a time, as glTF defines the three
// interpolations. Sampling never reads past the keys: a curve whose sizes do
// not agree (see CurveShapeIsValid) samples as nothing.
#include "engine/animation/AnimationClip.h"

namespace zr {

// Floats one key takes in `values`: width, or three widths for CubicSpline.
int KeyStride(const CurveKeys& keys);

// At least one key, a width of 1..4, and exactly one stride of values per time.
bool CurveShapeIsValid(const CurveKeys& keys);

// Writes keys.width floats at `time` to out. Before the first key the first
// value holds, after the last key the last one. With `rotation` the four
// floats are a quaternion (x, y, z, w): Linear slerps along the shorter arc,
// every result is normalised. Returns false (out untouched) for a bad shape.
bool SampleCurve(const CurveKeys& keys, float time, float* out, bool rotation = false);

// Convenience forms; a bad shape gives the given fallback.
Vector3 SampleVector3(const CurveKeys& keys, float time, const Vector3& fallback = Vector3::zero);
Quaternion SampleRotation(const CurveKeys& keys, float time,
                          const Quaternion& fallback = Quaternion::identity);
float SampleFloat(const CurveKeys& keys, float time, float fallback = 0.f);

}  // namespace zr
