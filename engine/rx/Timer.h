#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace zr::Rx {

// One-shot timer: each subscription schedules one Unit after `seconds` on the scheduler installed at
// subscribe time (scaled game time in the game), then completes. Disposing the subscription before
// then cancels it; disposing it from inside the onNext callback suppresses the completion.
Observable<Unit> Timer(double seconds);

}  // namespace zr::Rx
