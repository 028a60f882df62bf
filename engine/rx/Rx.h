#pragma once

// Reactive streams: observable values, event streams, subscription handles and one-shot timers.
// Everything runs on the main thread; notifications are synchronous.

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Scheduler.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Timer.h"
#include "engine/rx/Unit.h"
