#pragma once
// RGBA colours: Color (floats, usually 0..1) and Color32 (bytes), with the engine's
// conversions, constants and HTML-style parsing.
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace zr {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  // (0, 0, 0, 0), as the engine's default colour.
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Colours and 4D vectors convert both ways (x, y, z, w = r, g, b, a), as in the engine.
  constexpr Color(const Vector4& v)
      : r(v.x), g(v.y), b(v.z), a(v.w) {}                      // NOLINT(google-explicit-constructor)
  constexpr operator Vector4() const { return {r, g, b, a}; }  // NOLINT(google-explicit-constructor)

  static const Color white;
  static const Color black;
  static const Color red;
  static const Color green;
  static const Color blue;
  static const Color yellow;  // the engine's warm yellow (1, 0.92, 0.016), not pure (1, 1, 0)
  static const Color cyan;
  static const Color magenta;
  static const Color gray;
  static const Color grey;
  static const Color clear;

  // Index 0..3 is r, g, b, a; any other index is a programming error (asserts, then gives r).
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 4);
    return i == 1 ? g : (i == 2 ? b : (i == 3 ? a : r));
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 4);
    return i == 1 ? g : (i == 2 ? b : (i == 3 ? a : r));
  }

  // Perceived brightness.
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

  static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color Lerp(const Color& x, const Color& y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }

  // Hue, saturation and value all in [0, 1]. With hdr false the result is clamped to [0, 1].
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);

  friend constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
  }
  friend constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
  }
  // Component-wise tint.
  friend constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  friend constexpr Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  friend constexpr Color operator*(float d, const Color& x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  friend constexpr Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
  constexpr Color& operator+=(const Color& y) { return *this = *this + y; }
  constexpr Color& operator-=(const Color& y) { return *this = *this - y; }
  constexpr Color& operator*=(const Color& y) { return *this = *this * y; }
  constexpr Color& operator*=(float d) { return *this = *this * d; }
  constexpr Color& operator/=(float d) { return *this = *this / d; }

  // Approximate, like 4D vectors.
  friend constexpr bool operator==(const Color& x, const Color& y) {
    return static_cast<Vector4>(x) == static_cast<Vector4>(y);
  }
  friend constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

// 8-bit RGBA, as stored in textures and vertex colours.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}
  // Each channel clamped to [0, 1], scaled to 255 and rounded half to even.
  Color32(const Color& c);            // NOLINT(google-explicit-constructor)
  constexpr operator Color() const {  // NOLINT(google-explicit-constructor)
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  // t clamped; each channel rounded towards zero like the engine's byte cast.
  static Color32 Lerp(Color32 x, Color32 y, float t);
  static Color32 LerpUnclamped(Color32 x, Color32 y, float t);

  friend constexpr bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }
};

namespace ColorUtility {

// Accepts "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case; alpha 1
// when absent) and the names red, cyan, blue, darkblue, lightblue, purple, yellow, lime,
// fuchsia, white, silver, grey, gray, black, orange, brown, maroon, green, olive, navy,
// teal, aqua, magenta (any case). Returns false and leaves `color` untouched otherwise.
bool TryParseHtmlString(std::string_view htmlString, Color& color);
// "RRGGBB" / "RRGGBBAA", upper-case hex, no leading '#'.
std::string ToHtmlStringRGB(const Color& color);
std::string ToHtmlStringRGBA(const Color& color);

}  // namespace ColorUtility

}  // namespace zr
