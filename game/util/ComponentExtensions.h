#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace MardleLib::Extensions {

// Waits waitTime seconds of scaled game time, then calls action once. No wait
// (zero, negative or NaN) still resumes on the next frame, like any WaitForSeconds.
zr::Routine DelayMethod(float waitTime, std::function<void()> action);

// Calls action once, delay seconds of scaled game time from now, as a routine
// of self: if self is destroyed or its object deactivated first, the action
// never runs. Nothing starts when self's object is inactive.
zr::RoutineHandle CallAfter(zr::Component& self, float delay, std::function<void()> action);

}  // namespace MardleLib::Extensions
