/*
 * Keeps one process-wide callback shared by the setter and getter.
 */
#include "engine/render/UiDrawList.h"

namespace zr {

namespace {
UiDrawSource& Source() {
  // Built on first call, so static initialisers can register.
  static UiDrawSource source;
  return source;
}
}  // namespace

void SetUiDrawSource(UiDrawSource source) { Source() = std::move(source); }
const UiDrawSource& GetUiDrawSource() { return Source(); }

}  // namespace zr
