/*
 * Computes easing curves as plain functions of a time fraction, with no state. The short EaseValue
 * fills in the usual shape parameters and calls the long one, which clamps the time and picks a
 * formula by curve. Bounce and Elastic go through the helpers above it; the other formulas are
 * written out in the switch. The InOut curves are built from two halves that meet at 0.5 when t =
 * 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace zr {
namespace {

constexpr float kHalfPi = Mathf::PI * 0.5f;
constexpr float kTwoPi = Mathf::PI * 2.f;

// Four parabolas with the same curvature. Since n = d * d, each one reaches 1 where it meets the
// next: at t = 1 / d the first gives n / (d * d) = 1. The added constants 0.75, 0.9375 and
// 0.984375 are the low points of the three rebounds.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic with amplitude a (>= 1) and period p: the phase shift s makes the
// wave pass through the end points.
float ElasticShift(float a, float p) { return p / kTwoPi * std::asin(1.f / a); }

float InElastic(float t, float a, float p) {
  // The ends are returned exactly because the decaying term never reaches zero: with a = 1 and p =
  // 0.3 the formula gives about -0.0005 at t = 0.
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  float s = ElasticShift(a, p);
  float u = t - 1.f;
  return -(a * std::pow(2.f, 10.f * u) * std::sin((u - s) * kTwoPi / p));
}

float OutElastic(float t, float a, float p) {
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  float s = ElasticShift(a, p);
  return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * kTwoPi / p) + 1.f;
}

float InOutElastic(float t, float a, float p) {
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  float s = ElasticShift(a, p);
  // Maps t to -1..1. At u = 0 the sine equals -1 / a, so both branches give 0.5 and the halves
  // join.
  float u = 2.f * t - 1.f;
  if (u < 0.f) return -0.5f * (a * std::pow(2.f, 10.f * u) * std::sin((u - s) * kTwoPi / p));
  return a * std::pow(2.f, -10.f * u) * std::sin((u - s) * kTwoPi / p) * 0.5f + 1.f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
  // The third argument means amplitude for Elastic and overshoot for Back. A period of 0 selects
  // the usual one in the switch.
  return EaseValue(ease, t, elastic ? 1.f : kBackOvershoot, 0.f);
}

float EaseValue(Ease ease, float t, float k, float period) {
  // The clamp also keeps the square roots of the Circ curves from receiving negative numbers.
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;

    case Ease::InSine: return 1.f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(Mathf::PI * t) - 1.f);

    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);

    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1.f;
      return u * u * u + 1.f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.f * t * t * t;
      float u = 2.f * t - 2.f;
      return 0.5f * u * u * u + 1.f;
    }

    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1.f;
      // An even power loses the sign of u, so it is subtracted from 1, where the cubic and quintic
      // forms add 1.
      return 1.f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.f * t * t * t * t;
      float u = t - 1.f;
      return 1.f - 8.f * u * u * u * u;
    }

    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1.f;
      return u * u * u * u * u + 1.f;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.f * t * t * t * t * t;
      float u = 2.f * t - 2.f;
      return 0.5f * u * u * u * u * u + 1.f;
    }

    // Without the test, t = 0 would give 2^-10, about 0.001, instead of 0. OutExpo has the same
    // gap at t = 1.
    case Ease::InExpo: return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
    case Ease::OutExpo: return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      if (t <= 0.f || t >= 1.f) return t;
      if (t < 0.5f) return 0.5f * std::pow(2.f, 20.f * t - 10.f);
      return 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);

    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: {
      float u = t - 1.f;
      return std::sqrt(1.f - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t));
      float u = 2.f * t - 2.f;
      return 0.5f * (std::sqrt(1.f - u * u) + 1.f);
    }

    // The lower bound on k keeps asin valid, and replacing a period of zero or less avoids
    // dividing by zero.
    case Ease::InElastic: return InElastic(t, Mathf::Max(1.f, k), period > 0.f ? period : 0.3f);
    case Ease::OutElastic: return OutElastic(t, Mathf::Max(1.f, k), period > 0.f ? period : 0.3f);
    case Ease::InOutElastic: return InOutElastic(t, Mathf::Max(1.f, k), period > 0.f ? period : 0.45f);

    // Negative while t < k / (k + 1). With the usual overshoot the curve dips to about -0.1 near t
    // = 0.42; k = 0 leaves a plain cubic.
    case Ease::InBack: return t * t * ((k + 1.f) * t - k);
    case Ease::OutBack: {
      float u = t - 1.f;
      return u * u * ((k + 1.f) * u + k) + 1.f;
    }
    case Ease::InOutBack: {
      // Each half is scaled by 0.5, which would shrink its overshoot too. The larger factor makes
      // up for it: k = 1.70158 gives s of about 2.595, a dip of about 0.2, and 0.1 after halving.
      float s = k * 1.525f;
      if (t < 0.5f) {
        float u = 2.f * t;
        return 0.5f * (u * u * ((s + 1.f) * u - s));
      }
      float u = 2.f * t - 2.f;
      return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
    }

    // The falling curve is the rising one turned around in both time and value.
    case Ease::InBounce: return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t)) : 0.5f * OutBounce(2.f * t - 1.f) + 0.5f;
  }
  // Reached only for a value that is not one of the enumerators; it then behaves as Linear.
  return t;
}

}  // namespace zr
