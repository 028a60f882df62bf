#pragma once
// The interface's per-frame pass: lays out every enabled canvas top down and
// lists its visible graphics in drawing order, with what their ancestors add
// (canvas-group alpha, raycast blocking, clip rectangles). Pointer routing and
// drawing both read this list.
#include <vector>

#include "engine/math/Rect.h"

namespace zr {

class Graphic;
class Canvas;
struct UiDrawList;

struct UiElement {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the canvas it draws with
  float alpha = 1.f;
  Rect clip;  // empty = not clipped
  bool clipped = false;
  bool blocksRaycasts = true;
};

namespace UiSystem {
// Lays out and lists the elements, bottom first.
std::vector<UiElement> Collect();
// Fills the draw list from Collect(), merging neighbours that share texture,
// material and clip.
void BuildDrawList(UiDrawList& list);
}  // namespace UiSystem

}  // namespace zr
