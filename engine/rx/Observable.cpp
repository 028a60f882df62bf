/*
 * Defines the instantiations the header declares extern; keep both lists matched.
 */
#include "engine/rx/Observable.h"

namespace zr {

template class Observable<Unit>;
template class Observable<bool>;
template class Observable<int>;
template class Observable<float>;

}  // namespace zr
