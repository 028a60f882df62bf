/*
 * Turns a curve's flat key array into a value at a given time. SampleCurve does the work: it
 * checks the shape, holds the end keys outside their range, and otherwise finds the pair of keys
 * around the time and interpolates between them. The typed helpers check the width first, sample
 * into a local buffer and return their fallback if either step fails. Nothing is kept between
 * calls, and key times must ascend because the pair is found by binary search.
 */
#include "engine/animation/CurveSampling.h"

#include <algorithm>
#include <cmath>

namespace zr {
namespace {

void CopyValue(const float* from, int width, float* out) {
  for (int c = 0; c < width; ++c) out[c] = from[c];
}

// A quaternion of almost no length has no usable direction, and dividing by it could give huge or
// NaN components, so it becomes the identity.
void NormaliseQuaternion(float* q) {
  const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  if (len < 1e-8f) {
    q[0] = q[1] = q[2] = 0.f;
    q[3] = 1.f;
    return;
  }
  for (int c = 0; c < 4; ++c) q[c] /= len;
}

}  // namespace

int KeyStride(const CurveKeys& keys) {
  return keys.interpolation == CurveInterpolation::CubicSpline ? keys.width * 3 : keys.width;
}

bool CurveShapeIsValid(const CurveKeys& keys) {
  if (keys.width < 1 || keys.width > 4 || keys.times.empty()) return false;
  return keys.values.size() == keys.times.size() * static_cast<size_t>(KeyStride(keys));
}

bool SampleCurve(const CurveKeys& keys, float time, float* out, bool rotation) {
  if (!CurveShapeIsValid(keys)) return false;
  // Normalising touches four floats, so a curve of any other width is sampled as plain numbers
  // even when a rotation was asked for.
  rotation = rotation && keys.width == 4;
  const int width = keys.width;
  const size_t stride = static_cast<size_t>(KeyStride(keys));
  const bool cubic = keys.interpolation == CurveInterpolation::CubicSpline;
  // CubicSpline keys are in-tangent, value, out-tangent.
  const size_t valueOffset = cubic ? static_cast<size_t>(width) : 0;
  // For a cubic curve of width 3 the stride is 9 and the offset 3, so key 2 has its value at
  // floats 21 to 23.
  auto value = [&](size_t i) { return keys.values.data() + i * stride + valueOffset; };

  const size_t n = keys.times.size();
  // The negated comparison also sends a NaN time to the first key; it would otherwise reach the
  // search and index past the last key.
  if (n == 1 || !(time > keys.times.front())) {
    CopyValue(value(0), width, out);
  } else if (time >= keys.times.back()) {
    CopyValue(value(n - 1), width, out);
  } else {
    // times[i] <= time < times[i + 1]
    const size_t i = static_cast<size_t>(std::upper_bound(keys.times.begin(), keys.times.end(), time) -
                                         keys.times.begin()) -
                     1;
    const float t0 = keys.times[i], t1 = keys.times[i + 1];
    const float dt = t1 - t0;
    const float u = dt > 0.f ? (time - t0) / dt : 0.f;
    const float* a = value(i);
    const float* b = value(i + 1);
    switch (keys.interpolation) {
      case CurveInterpolation::Step:
        CopyValue(a, width, out);
        break;
      case CurveInterpolation::Linear:
        if (rotation) {
          Quaternion q = Quaternion::SlerpUnclamped({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, u);
          out[0] = q.x;
          out[1] = q.y;
          out[2] = q.z;
          out[3] = q.w;
        } else {
          for (int c = 0; c < width; ++c) out[c] = a[c] + (b[c] - a[c]) * u;
        }
        break;
      case CurveInterpolation::CubicSpline: {
        const float* outTangentA = keys.values.data() + i * stride + 2 * static_cast<size_t>(width);
        const float* inTangentB = keys.values.data() + (i + 1) * stride;
        const float u2 = u * u, u3 = u2 * u;
        // Hermite weights; at u = 0.5 they are 0.5, 0.125, 0.5 and -0.125. Tangents are slopes per
        // unit of time, hence the factor dt below.
        const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u;
        const float h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
        for (int c = 0; c < width; ++c)
          out[c] = h00 * a[c] + h10 * dt * outTangentA[c] + h01 * b[c] + h11 * dt * inTangentB[c];
        break;
      }
    }
  }
  // Stored keys may be off unit length and cubic blending does not preserve it, so this covers
  // every branch above.
  if (rotation) NormaliseQuaternion(out);
  return true;
}

Vector3 SampleVector3(const CurveKeys& keys, float time, const Vector3& fallback) {
  float v[4];
  if (keys.width != 3 || !SampleCurve(keys, time, v)) return fallback;
  return {v[0], v[1], v[2]};
}

Quaternion SampleRotation(const CurveKeys& keys, float time, const Quaternion& fallback) {
  float v[4];
  if (keys.width != 4 || !SampleCurve(keys, time, v, true)) return fallback;
  return {v[0], v[1], v[2], v[3]};
}

float SampleFloat(const CurveKeys& keys, float time, float fallback) {
  float v[4];
  if (keys.width != 1 || !SampleCurve(keys, time, v)) return fallback;
  return v[0];
}

}  // namespace zr
