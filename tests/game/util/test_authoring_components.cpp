/*
 * Fills an empty component registry through the two registration functions and compares every name
 * in it with a fixed list, then creates one component by name to see that the name leads to the
 * right type. Names are the only link between content and code here, so renaming, adding or
 * dropping a registration has to be matched in the list below.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "game/util/AuthoringComponents.h"
#include "game/util/RegisterUtilComponents.h"
#include "game/util/feedback/RegisterFeedbackComponents.h"

namespace {

// Content names these types exactly as written here, misspellings included.
TEST(AuthoringComponents, RegisterUnderTheNamesTheContentUses) {
  // A registry of the test's own, so the result holds what these two calls add and nothing from
  // elsewhere.
  zr::ComponentRegistry registry;
  MardleLib::RegisterUtilComponents(registry);
  MardleLib::RegisterFeedbackComponents(registry);
  // The vectors must agree in length, order and spelling. The list is in plain character order,
  // where digits come before letters and capitals before small letters: "Rigidbody2DPivot" stands
  // before "RigidbodyAddForceMover2D", and "SEPlayer" before "SoundManager". A new name goes in at
  // its place in that order, not at the end.
  EXPECT_EQ(registry.Names(), (std::vector<std::string>{"BezierPath",
                                                        "BezierPathWrapper",
                                                        "BezierRouteGenerator",
                                                        "BoneTrasformCopy",
                                                        "BtnSoundView",
                                                        "BtnToggleView",
                                                        "BtnVibeView",
                                                        "CameraAdjustFieldOfView",
                                                        "Charred",
                                                        "Follow",
                                                        "FollowFov",
                                                        "HapTicWithDuration",
                                                        "HapTicWithInterval",
                                                        "HumanAnimatorIK",
                                                        "MardlePathGeneratorWrapper",
                                                        "MaterialCopy",
                                                        "MoveAlongPositionsController",
                                                        "MoveRigidbodyAlongPositionsController",
                                                        "MultipleTransform",
                                                        "NavMeshMover3D",
                                                        "PathGenerator",
                                                        "RagdollToggle",
                                                        "ReplaceObjectWithPrefab",
                                                        "Rigidbody2DPivot",
                                                        "RigidbodyAddForceMover2D",
                                                        "RigidbodyAddForceMover3D",
                                                        "RigidbodyMover2D",
                                                        "RigidbodyPivot",
                                                        "RotationController",
                                                        "RouteGenerator",
                                                        "SEPlayer",
                                                        "SoundManager"}));
  // The list above proves only that the names exist. This looks one of the misspelt ones up and
  // checks the type of what it makes; a null result fails the same expectation, because a
  // dynamic_cast of null is null.
  auto made = registry.Create("BoneTrasformCopy");
  EXPECT_NE(dynamic_cast<MardleLib::EditorUtils::BoneTrasformCopy*>(made.get()), nullptr);
}

}  // namespace
