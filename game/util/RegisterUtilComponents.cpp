/*
 * Hands the utility component types to the engine's registry, one Register call per type, with the
 * type itself as the template argument. It keeps no state and has no conditions, so a single call
 * registers the whole set on the registry passed in.
 */
#include "game/util/RegisterUtilComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/util/AuthoringComponents.h"
#include "game/util/BezierPath.h"
#include "game/util/CameraViews.h"
#include "game/util/Charred.h"
#include "game/util/Follow.h"
#include "game/util/HumanAnimatorIK.h"
#include "game/util/MoveAlongPositionsController.h"
#include "game/util/MoveRigidbodyAlongPositionsController.h"
#include "game/util/NavMeshMover3D.h"
#include "game/util/PathSources.h"
#include "game/util/RagdollToggle.h"
#include "game/util/RigidbodyAddForceMover.h"
#include "game/util/RigidbodyMover2D.h"
#include "game/util/RigidbodyPivot.h"
#include "game/util/RotationController.h"
#include "game/util/RouteGenerators.h"

namespace MardleLib {

void RegisterUtilComponents(zr::ComponentRegistry& registry) {
  registry.Register<ReplaceObjectWithPrefab>();
  registry.Register<EditorUtils::BoneTrasformCopy>();
  registry.Register<EditorUtils::MaterialCopy>();
  registry.Register<MoveAlongPositionsController>();
  registry.Register<EditorUtils::PathGenerator>();
  // The wrapper reads a PathGenerator on its own object, so both types are registered. Their base
  // AbstractPathProvider is left out: its GetPath is pure virtual, so it cannot be instantiated.
  registry.Register<MardlePathGeneratorWrapper>();
  registry.Register<BezierPath>();
  registry.Register<BezierPathWrapper>();
  registry.Register<App::Core::Service::RouteGenerator>();
  registry.Register<App::Core::Service::BezierRouteGenerator>();
  registry.Register<RotationController>();
  registry.Register<HumanAnimatorIK>();
  registry.Register<Charred>();
  registry.Register<RagdollToggle>();
  registry.Register<MardleLib::View::MultipleTransform>();
  registry.Register<MardleLib::View::CameraAdjustFieldOfView>();
  registry.Register<MardleLib::View::FollowFov>();
  registry.Register<RigidbodyMover2D>();
  // The 2D and 3D movers are separate classes, not two settings of one, so each needs its own
  // entry.
  registry.Register<RigidbodyAddForceMover2D>();
  registry.Register<RigidbodyAddForceMover3D>();
  registry.Register<MoveRigidbodyAlongPositionsController>();
  registry.Register<NavMeshMover3D>();
  registry.Register<Follow>();
  registry.Register<RigidbodyPivot>();
  registry.Register<Rigidbody2DPivot>();
}

}  // namespace MardleLib
