/*
 * Counts each success feedback and traces it as a "vibe" event.
 */
#include "game/util/VibeHelper.h"

#include "engine/log/Trace.h"

namespace MardleLib::Helper {

void VibeHelper::Success() {
  ++_successCount;
  zr::Trace::Event("vibe", {{"kind", "success"}});
}

}  // namespace MardleLib::Helper
