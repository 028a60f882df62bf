#pragma once
// Everything of the tween module: easing, handles, Tweens::To / sequences /
// delayed calls, transform shortcuts (moves, rotations, punches, shakes,
// paths) and accessor-based shortcuts (fades, colours, fill amounts, material
// properties, anchored positions, scales).
#include "engine/tween/Ease.h"
#include "engine/tween/PropertyTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
