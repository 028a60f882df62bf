/*
 * Lists the feedback component types for the engine's registry. The list is kept by hand, so a new
 * component has to be added here; the toggle base and its two derived buttons each need their own
 * entry.
 */
#include "game/util/feedback/RegisterFeedbackComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/util/feedback/BtnToggleView.h"
#include "game/util/feedback/HapTicWithDuration.h"
#include "game/util/feedback/HapTicWithInterval.h"
#include "game/util/feedback/SEPlayer.h"
#include "game/util/feedback/SoundManager.h"

namespace MardleLib {

void RegisterFeedbackComponents(zr::ComponentRegistry& registry) {
  registry.Register<SoundManager>();
  registry.Register<SEPlayer>();
  registry.Register<BtnToggleView>();
  registry.Register<BtnSoundView>();
  registry.Register<BtnVibeView>();
  registry.Register<HapTicWithDuration>();
  registry.Register<HapTicWithInterval>();
}

}  // namespace MardleLib
