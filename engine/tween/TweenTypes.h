#pragma once
// Small option types shared by the tween API.

namespace zr {

// What a tween with several loops does at the end of each loop.
enum class LoopType {
  Restart,      // jump back to the start value and play again
  Yoyo,         // play backwards on every odd loop
  Incremental,  // carry on from the end value, adding the change again each loop
};

// How a rotation tween given as Euler angles turns.
enum class RotateMode {
  Fast,           // the shortest way to the end rotation (never more than 180 degrees)
  FastBeyond360,  // the Euler angles themselves are tweened: 360 on y is a full turn
};

// Shape of a path through waypoints.
enum class PathType {
  Linear,      // straight segments between the points
  CatmullRom,  // a smooth curve through every point
};

// Orientation mode of a path tween. Path tweens here move the target only (they
// never turn it to face along the path), so every mode moves the same way; the
// parameter keeps call sites in the familiar form.
enum class PathMode { Ignore, Full3D, TopDown2D, Sidescroller2D };

}  // namespace zr
