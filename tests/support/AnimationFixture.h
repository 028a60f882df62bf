#pragma once
// The animation tests' fixture: an engine per test (its run has its own clip
// library and caches).
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "support/AnimationRig.h"
#include "support/EngineFixture.h"

namespace zr::test {

// A controller from JSON text; fails the test when it is refused.
inline ControllerPtr Controller(const std::string& json) {
  TemplateError error;
  ControllerPtr c = AnimatorController::Parse(json, "test.json", &error);
  EXPECT_TRUE(c) << error.ToString();
  return c;
}

class AnimationTest : public EngineTest {};

}  // namespace zr::test
