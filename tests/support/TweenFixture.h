#pragma once
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tween/Tweening.h"
#include "support/EngineFixture.h"

namespace zr::test {

// A fresh engine with one object to tween.
class TweenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    object = SceneObject::Create("tweened");
    t = &object->transform();
  }
  SceneObject* object = nullptr;
  Transform* t = nullptr;
};

// A component with a colour, counting every write, so a test can tell whether
// a tween touched it.
class Tinted : public Component {
 public:
  Color color() const { return _color; }
  void SetColor(const Color& c) {
    _color = c;
    ++writes;
  }
  int writes = 0;

 private:
  Color _color = Color::white;
};

}  // namespace zr::test
