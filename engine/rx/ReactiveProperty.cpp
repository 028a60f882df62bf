/*
 * Compiles the bool, int and float properties once, to back the header's extern template
 * declarations.
 */
#include "engine/rx/ReactiveProperty.h"

namespace zr {

template class IReadOnlyReactiveProperty<bool>;
template class IReadOnlyReactiveProperty<int>;
template class IReadOnlyReactiveProperty<float>;
template class ReactiveProperty<bool>;
template class ReactiveProperty<int>;
template class ReactiveProperty<float>;

}  // namespace zr
