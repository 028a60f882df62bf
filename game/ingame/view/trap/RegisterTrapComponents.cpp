/*
 * Fills two tables: the component registry the caller passes in, and the shared
 * AnimationEventMethods instance, which is changed whichever registry is given. The first takes
 * the trap, surface and helper types by class; the second maps an event name to a member function
 * of AnimationEventTrigger.
 */
#include "game/ingame/view/trap/RegisterTrapComponents.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/core/ComponentRegistry.h"
#include "game/ingame/view/trap/CannonTrapViews.h"
#include "game/ingame/view/trap/MoveTrapViews.h"
#include "game/ingame/view/trap/SimpleTrapViews.h"
#include "game/ingame/view/trap/StoveTrapViews.h"
#include "game/ingame/view/trap/SurfaceViews.h"
#include "game/ingame/view/trap/TrapHelperViews.h"

namespace App::Game {

void RegisterTrapComponents(zr::ComponentRegistry& registry) {
  registry.Register<View::BlowAwayTrapView>();
  registry.Register<View::BombTrapView>();
  registry.Register<View::BulletTrapView>();
  registry.Register<View::CannonTrapView>();
  registry.Register<View::ExplosionTrapView>();
  registry.Register<View::MoveBlockTrapView>();
  registry.Register<View::MoveTrapView>();
  registry.Register<View::SharkTrapView>();
  registry.Register<View::SimpleTrapView>();
  registry.Register<View::StoveIgnitionTrapView>();
  registry.Register<View::StoveTrapView>();
  registry.Register<View::TogeView>();
  registry.Register<View::ElectroSurfaceView>();
  registry.Register<View::WaterSurfaceView>();
  registry.Register<View::AnimationEventTrigger>();
  registry.Register<View::AutoDestoryView>();
  registry.Register<View::PendulumView>();
  // The string is what a clip's event has to carry, and it is separate from the C++ name: renaming
  // the method leaves the string as it is, while changing the string cuts off clips that use the
  // old one.
  zr::AnimationEventMethods::Instance().Register<View::AnimationEventTrigger>(
      "OnFrameEvent", &View::AnimationEventTrigger::OnFrameEvent);
}

}  // namespace App::Game
