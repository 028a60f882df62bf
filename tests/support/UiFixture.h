#pragma once
// A headless engine with the interface installed, and shorthands for building
// canvases and rects in code.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace zr::test {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InstallUi(*engine);
  }

  static SceneObject* MakeCanvas(const char* name, int sortingOrder = 0) {
    SceneObject* o = SceneObject::Create(name);
    o->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    return o;
  }

  // A rect under `parent` with the given anchors, pivot, position and size.
  static RectTransform* MakeRect(SceneObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                                 Vector2 pivot, Vector2 position, Vector2 size) {
    SceneObject* o = SceneObject::Create(name, &parent->transform());
    RectTransform& rt = EnsureRectTransform(*o);
    rt.SetAnchorMin(anchorMin);
    rt.SetAnchorMax(anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return &rt;
  }

  // A centred image of `size` at `position` (canvas units from the parent's centre).
  static Image* MakeImage(SceneObject* parent, const char* name, Vector2 position, Vector2 size,
                          bool raycastTarget = true) {
    RectTransform* rt = MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* image = rt->sceneObject().AddComponent<Image>();
    image->SetRaycastTarget(raycastTarget);
    return image;
  }

  // One touch of finger 0 per frame: down, optional move, up.
  void Tap(Vector2 down, Vector2 up) {
    Input::QueueTouch(0, PointerEventKind::Down, down);
    Frames(1);
    if (up != down) {
      Input::QueueTouch(0, PointerEventKind::Move, up);
      Frames(1);
    }
    Input::QueueTouch(0, PointerEventKind::Up, up);
    Frames(1);
  }
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace zr::test
