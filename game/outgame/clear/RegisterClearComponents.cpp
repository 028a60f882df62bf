/*
 * Adds the clear screen's component types to the registry the caller passes in, one templated call
 * per type; it keeps no state and needs no order of calls that shows here.
 */
#include "game/outgame/clear/RegisterClearComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/outgame/clear/ClearScreenDemo.h"
#include "game/outgame/clear/ClearScreenSprites.h"
#include "game/outgame/clear/UIClearController.h"
#include "game/outgame/clear/UIRectangleAdSpace.h"
#include "game/outgame/clear/UIRoulette.h"

namespace App::Core {

void RegisterClearComponents(zr::ComponentRegistry& registry) {
  registry.Register<Controller::UIClearController>();
  registry.Register<View::UIRoulette>();
  registry.Register<Controller::ClearScreenDemo>();
  registry.Register<View::UIDrawnSprite>();
  registry.Register<View::UIRectangleAdSpace>();
}

}  // namespace App::Core
