/*
 * Holds the interface's draw callback in the current StateContext.
 */
#include "engine/render/UiDrawList.h"

#include "engine/state/StateContext.h"

namespace zr {

namespace {
struct SourceState {
  UiDrawSource source;
};
UiDrawSource& Source() { return StateContext::Current().Get<SourceState>().source; }
}  // namespace

void SetUiDrawSource(UiDrawSource source) { Source() = std::move(source); }
// Returns the slot itself, so a held reference sees later replacements.
const UiDrawSource& GetUiDrawSource() { return Source(); }

}  // namespace zr
