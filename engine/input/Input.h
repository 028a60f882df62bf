#pragma once
// The engine's touch and mouse state, read by the game once per frame.
//
// Backends and scripts do not write the state directly: they queue raw events
// (Input::Queue...), and the engine's input phase at the start of each frame
// applies them, so every component sees the same state for the whole frame.
// The mouse's left button also acts as a finger (finger id 0) when no real
// touch is down, so desktop play works like a phone.
//
// Positions are in rendering pixels (Screen::width() x Screen::height()),
// origin at the lower left, y up. The state is the current run's (StateContext.h).
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

namespace zr {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

// A raw event as a backend or a script reports it.
enum class PointerEventKind { Down, Move, Up, Cancel };

class Input {
 public:
  // --- read by the game ---
  static int touchCount();
  // The i-th touch of this frame (0 <= i < touchCount()); a default Touch otherwise.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static Vector2 mousePosition();
  // Button 0 is the left button. Down/Up are true only in the frame the change happened.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Whether the mouse stands in for a finger (on by default).
  static bool simulateTouchWithMouse();
  static void SetSimulateTouchWithMouse(bool on);

  // --- written by backends and scripts ---
  static void QueueTouch(int fingerId, PointerEventKind kind, Vector2 position);
  static void QueueMouseButton(int button, bool down, Vector2 position);
  static void QueueMouseMove(Vector2 position);

  // Applies queued events and ages the phases of the previous frame
  // (Ended/Canceled touches disappear, Began becomes Stationary or Moved).
  // The engine calls this in its input phase; tests may call it directly.
  static void BeginFrame();

  // Forgets everything (tests, scene resets).
  static void Reset();
};

// Installs Input::BeginFrame as the engine's input-phase hook. Idempotent per engine.
class Engine;
void InstallInput(Engine& engine);

}  // namespace zr
