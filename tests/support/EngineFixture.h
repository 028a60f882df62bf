#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/state/StateContext.h"

namespace zr::test {

// A fresh engine per test, stepped by hand in fixed 1/60 s frames, with one
// empty active scene. It runs on the test's own state, so what the fixture or
// the test set up before it (settings, a log capture) is what it sees.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>(StateContext::Current());
    engine->SetFixedFrameTime(1.f / 60.f);
    scene = &engine->scenes().CreateScene("Test");
  }
  void TearDown() override { engine.reset(); }

  void Frames(int n) { engine->RunFrames(n); }

  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
};

}  // namespace zr::test
