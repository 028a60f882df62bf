#include "game/util/RegisterUtilComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/util/AuthoringComponents.h"
#include "game/util/BtnToggleView.h"
#include "game/util/HapTicWithDuration.h"
#include "game/util/HapTicWithInterval.h"
#include "game/util/SEPlayer.h"
#include "game/util/SoundManager.h"

namespace MardleLib {

void RegisterUtilComponents(zr::ComponentRegistry& registry) {
  registry.Register<ReplaceObjectWithPrefab>();
  registry.Register<EditorUtils::BoneTrasformCopy>();
  registry.Register<EditorUtils::MaterialCopy>();
  registry.Register<SoundManager>();
  registry.Register<SEPlayer>();
  registry.Register<BtnToggleView>();
  registry.Register<BtnSoundView>();
  registry.Register<BtnVibeView>();
  registry.Register<HapTicWithDuration>();
  registry.Register<HapTicWithInterval>();
}

}  // namespace MardleLib
