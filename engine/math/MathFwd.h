#pragma once
// Forward declarations of the math types, for headers that only pass them by reference.

namespace zr {

struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Matrix4x4;
struct Color;
struct Color32;
class Ray;
struct Bounds;
struct Plane;
class RandomSource;

}  // namespace zr
