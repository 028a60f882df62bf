#pragma once
// Easing curves: how a tween's progress (0..1 in time) maps to progress in value.
// The standard Penner set, so motion reads the same as in the tooling the game's
// animations were tuned with. Some curves overshoot (Back, Elastic): values may
// leave 0..1 in between, but every curve gives 0 at t = 0 and 1 at t = 1.
#include <functional>

#include "engine/core/Enum.h"

namespace zr {

ZR_ENUM(Ease, int,                                                    //
        Linear,                                                       //
        InSine, OutSine, InOutSine,                                   //
        InQuad, OutQuad, InOutQuad,                                   //
        InCubic, OutCubic, InOutCubic,                                //
        InQuart, OutQuart, InOutQuart,                                //
        InQuint, OutQuint, InOutQuint,                                //
        InExpo, OutExpo, InOutExpo,                                   //
        InCirc, OutCirc, InOutCirc,                                   //
        InElastic, OutElastic, InOutElastic,                          //
        InBack, OutBack, InOutBack,                                   //
        InBounce, OutBounce, InOutBounce)

// A custom curve: time fraction in, value fraction out.
using EaseCurve = std::function<float(float)>;

// Back's usual overshoot.
inline constexpr float kBackOvershoot = 1.70158f;

// The curve's value at t (t is clamped to 0..1), with the usual shapes:
// Back overshoots by kBackOvershoot, Elastic has amplitude 1 and period 0.3
// (0.45 for InOutElastic).
float EaseValue(Ease ease, float t);
// Same, with the shape parameters: overshoot for Back, amplitude (at least 1)
// and period (0 = usual) for Elastic. Other curves ignore both.
float EaseValue(Ease ease, float t, float overshootOrAmplitude, float period = 0.f);

}  // namespace zr
