/*
 * Tells the engine which C++ types the in-game stage is built from. Views, the two dispatchers and
 * the debug stage creator go into the component registry passed in, a state machine behaviour goes
 * into a process-wide table, and the trap types follow through a function of their own. It keeps
 * no state itself.
 */
#include "game/ingame/RegisterStageComponents.h"

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "game/ingame/dispatcher/PlayerDispatcher.h"
#include "game/ingame/dispatcher/StageDispatcher.h"
#include "game/ingame/service/StageCreator.h"
#include "game/ingame/view/ClearCounterView.h"
#include "game/ingame/view/CycleSetter.h"
#include "game/ingame/view/GoalViews.h"
#include "game/ingame/view/HandleBodyViews.h"
#include "game/ingame/view/HandleView.h"
#include "game/ingame/view/HumanBodyViews.h"
#include "game/ingame/view/HumanParts.h"
#include "game/ingame/view/HumanReactionViews.h"
#include "game/ingame/view/MemoryObject.h"
#include "game/ingame/view/MovingStartView.h"
#include "game/ingame/view/PlayerHitDetectView.h"
#include "game/ingame/view/PlayerPositionView.h"
#include "game/ingame/view/RagdollSkinFollower.h"
#include "game/ingame/view/StageLookViews.h"
#include "game/ingame/view/StageView.h"
#include "game/ingame/view/TutorialFingerView.h"
#include "game/ingame/view/UIOutGameView.h"
#include "game/ingame/view/trap/RegisterTrapComponents.h"

namespace App::Game {

// Register is a template called once per type, so a new stage component needs its own line here
// and its header included above.
void RegisterStageComponents(zr::ComponentRegistry& registry) {
  registry.Register<View::StageView>();
  registry.Register<View::FloorView>();
  registry.Register<View::LocationChangeMaterialView>();
  registry.Register<View::LocationMostBgView>();
  registry.Register<View::LocationChangeVisibleView>();
  registry.Register<View::PlayerPositionView>();
  registry.Register<View::MovingStartView>();
  registry.Register<View::MemoryObject>();
  registry.Register<View::HandleView>();
  registry.Register<View::HandleBarView>();
  registry.Register<View::HandleSimpleView>();
  registry.Register<View::HumanParts>();
  registry.Register<View::HumanSimpleBodyView>();
  registry.Register<View::HumanScatterBodyView>();
  registry.Register<View::HumanDeadView>();
  registry.Register<View::Poisoning>();
  registry.Register<View::HumanClearView>();
  registry.Register<View::HumanBlowAwayView>();
  registry.Register<View::HumanEmptyBlowAwayView>();
  registry.Register<View::HumanHitEffectView>();
  registry.Register<View::HumanHitEffectAndSkinView>();
  registry.Register<View::HumanSkinView>();
  registry.Register<Shoot::View::FaceView>();
  // A different type from View::HumanDeadView above despite the shared name; dropping the Shoot
  // qualifier would register that one twice and leave this one out.
  registry.Register<Shoot::View::HumanDeadView>();
  registry.Register<View::ClearCounterView>();
  registry.Register<View::RagdollSkinFollower>();
  registry.Register<View::GoalView>();
  registry.Register<View::GoalSimpleView>();
  registry.Register<View::GoalSwitcherView>();
  registry.Register<View::GoalParticleView>();
  registry.Register<View::PlayerHitDetectView>();
  registry.Register<View::TutorialFingerView>();
  registry.Register<View::UIOutGameView>();
  registry.Register<Dispatcher::StageDispatcher>();
  registry.Register<Dispatcher::PlayerDispatcher>();
  registry.Register<Service::DebugStageCreator>();
  // Filed under a string in the singleton, not in the registry argument. The string is separate
  // from the class name, so renaming the class does not change the key.
  zr::StateMachineBehaviours::Instance().Register<View::CycleSetter>("CycleSetter");
  // Passes on the same registry, so a single call covers stage and traps alike.
  RegisterTrapComponents(registry);
}

}  // namespace App::Game
