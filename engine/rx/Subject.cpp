/*
 * Emits the Subject instantiations that the header's extern templates leave out.
 */
#include "engine/rx/Subject.h"

namespace zr {

template class Subject<Unit>;
template class Subject<bool>;
template class Subject<int>;
template class Subject<float>;

}  // namespace zr
