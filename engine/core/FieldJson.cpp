/*
 * Converts plain field values between C++ and JSON, one reader, writer and finiteness check per
 * type. The narrower readers build on wider ones: int goes through int64_t, float through double,
 * and vectors, quaternions and colours through float, so type and range rules sit in one place and
 * their reasons travel outward through `why`. Readers of composite values fill locals first and
 * assign `out` last. The writers do not test for NaN or infinity themselves, so a caller asks
 * Writable before ToJson.
 */
#include "engine/core/FieldJson.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"

namespace zr::detail {
namespace {

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Reads exactly n numbers, where n must be 2 to 4 because it indexes `shapes`. A failure part way
// leaves earlier elements of `out` already written, so callers pass a local array and build their
// value only on true.
bool ToFloats(const Json& j, float* out, size_t n, std::string& why) {
  static const char* shapes[] = {"", "", "[x, y]", "[x, y, z]", "[x, y, z, w]"};
  // The comma expression sets the reason and then yields false, a form used throughout. For a
  // Vector3, [1, 2] gives "expected [x, y, z], got an array of 2".
  if (!j.is_array() || j.size() != n)
    return why = std::string("expected ") + shapes[n] + ", got " +
                 (j.is_array() ? "an array of " + std::to_string(j.size()) : DescribeJson(j)),
           false;
  for (size_t i = 0; i < n; ++i) {
    std::string inner;
    // The element's own reason goes into `inner` so the index can be put in front: [1, "a"] gives:
    // element 1: expected a number, got the string "a".
    if (!FromJson(j[i], out[i], inner)) return why = "element " + std::to_string(i) + ": " + inner, false;
  }
  return true;
}

Json Floats(std::initializer_list<float> values) {
  Json a = Json::array();
  for (float f : values) a.push_back(FloatForJson(f));
  return a;
}

bool Finite(std::initializer_list<float> values) {
  for (float f : values)
    if (!std::isfinite(f)) return false;
  return true;
}

}  // namespace

// Scalars are shown with their value, while arrays and objects are named by kind only, which keeps
// messages short however large the input is.
std::string DescribeJson(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "the integer " + j.dump();
    case Json::value_t::number_float:
      return "the number " + j.dump();
    case Json::value_t::string:
      return "the string " + j.dump();
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

double FloatForJson(float value) {
  // The shortest text that reads back as the same float, read as a double:
  // 0.1f is written 0.1, not 0.100000001490116.
  char buf[32];
  // Without a precision argument to_chars picks the shortest round-trip text. It writes no
  // terminator, so `end` marks where the text stops.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return value;
  // Starts from the plain widened value, which from_chars leaves in place if it cannot parse the
  // text.
  double d = value;
  std::from_chars(buf, end, d);
  return d;
}

// ------------------------------------------------------------ bool

bool FromJson(const Json& j, bool& out, std::string& why) {
  if (!j.is_boolean()) return why = "expected true or false, got " + DescribeJson(j), false;
  out = j.get<bool>();
  return true;
}
Json ToJson(const bool& v) { return v; }
bool Writable(const bool&) { return true; }

// ------------------------------------------------------------ integers

bool FromJson(const Json& j, int64_t& out, std::string& why) {
  // Must come before the is_number_integer test, which is also true for unsigned numbers.
  // Otherwise 9223372036854775808 would be converted straight to int64_t and turn negative instead
  // of being refused.
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      return why = j.dump() + " is out of range", false;
    out = static_cast<int64_t>(u);
    return true;
  }
  if (j.is_number_integer()) {
    out = j.get<int64_t>();
    return true;
  }
  // Numbers with a fraction part or exponent land here too, so 3.0 is refused rather than
  // truncated.
  return why = "expected an integer, got " + DescribeJson(j), false;
}
Json ToJson(const int64_t& v) { return v; }
bool Writable(const int64_t&) { return true; }

bool FromJson(const Json& j, int& out, std::string& why) {
  int64_t v = 0;
  if (!FromJson(j, v, why)) return false;
  // Compared while still 64 bits wide, since the cast would lose the excess: 2147483648 is
  // refused, 2147483647 passes.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return why = std::to_string(v) + " is out of range for an int", false;
  out = static_cast<int>(v);
  return true;
}
Json ToJson(const int& v) { return v; }
bool Writable(const int&) { return true; }

// ------------------------------------------------------------ floating point

bool FromJson(const Json& j, double& out, std::string& why) {
  // Integers are accepted as well, so 3 and 3.0 both read as a number.
  if (!j.is_number()) return why = "expected a number, got " + DescribeJson(j), false;
  out = j.get<double>();
  return true;
}
Json ToJson(const double& v) { return v; }
bool Writable(const double& v) { return std::isfinite(v); }

bool FromJson(const Json& j, float& out, std::string& why) {
  double d = 0;
  if (!FromJson(j, d, why)) return false;
  // Checked before narrowing, because converting a double beyond float's range is undefined: 1e39
  // is refused here.
  if (std::fabs(d) > static_cast<double>(FLT_MAX))
    return why = j.dump() + " is out of range for a float", false;
  out = static_cast<float>(d);
  return true;
}
Json ToJson(const float& v) { return FloatForJson(v); }
bool Writable(const float& v) { return std::isfinite(v); }

// ------------------------------------------------------------ text

bool FromJson(const Json& j, std::string& out, std::string& why) {
  if (!j.is_string()) return why = "expected a string, got " + DescribeJson(j), false;
  out = j.get<std::string>();
  return true;
}
Json ToJson(const std::string& v) { return v; }
bool Writable(const std::string&) { return true; }

// ------------------------------------------------------------ vectors: [x, y], [x, y, z], [x, y, z, w]

bool FromJson(const Json& j, Vector2& out, std::string& why) {
  float f[2];
  if (!ToFloats(j, f, 2, why)) return false;
  out = Vector2(f[0], f[1]);
  return true;
}
Json ToJson(const Vector2& v) { return Floats({v.x, v.y}); }
bool Writable(const Vector2& v) { return Finite({v.x, v.y}); }

bool FromJson(const Json& j, Vector3& out, std::string& why) {
  float f[3];
  if (!ToFloats(j, f, 3, why)) return false;
  out = Vector3(f[0], f[1], f[2]);
  return true;
}
Json ToJson(const Vector3& v) { return Floats({v.x, v.y, v.z}); }
bool Writable(const Vector3& v) { return Finite({v.x, v.y, v.z}); }

bool FromJson(const Json& j, Vector4& out, std::string& why) {
  float f[4];
  if (!ToFloats(j, f, 4, why)) return false;
  out = Vector4(f[0], f[1], f[2], f[3]);
  return true;
}
Json ToJson(const Vector4& v) { return Floats({v.x, v.y, v.z, v.w}); }
bool Writable(const Vector4& v) { return Finite({v.x, v.y, v.z, v.w}); }

// ------------------------------------------------------------ rotations: Euler [x, y, z] or {x, y, z, w}

bool FromJson(const Json& j, Quaternion& out, std::string& why) {
  if (j.is_array()) {
    float f[3];
    // The array form takes three angles only, so a quaternion written as [x, y, z, w] fails with
    // "got an array of 4".
    if (!ToFloats(j, f, 3, why)) return why = "Euler angles: " + why, false;
    out = Quaternion::Euler(f[0], f[1], f[2]);
    return true;
  }
  if (j.is_object()) {
    float f[4];
    const char* keys[] = {"x", "y", "z", "w"};
    // With exactly four members and each of the four keys found below, no unknown key can slip
    // through.
    if (j.size() != 4) return why = "a quaternion needs exactly x, y, z and w", false;
    for (int i = 0; i < 4; ++i) {
      auto it = j.find(keys[i]);
      if (it == j.end()) return why = "a quaternion needs exactly x, y, z and w", false;
      std::string inner;
      if (!FromJson(*it, f[i], inner)) return why = std::string(keys[i]) + ": " + inner, false;
    }
    Quaternion q(f[0], f[1], f[2], f[3]);
    float lengthSq = Quaternion::Dot(q, q);
    // The limit is on the squared length, so it refuses lengths under about 1e-6, which give no
    // usable direction to normalise. Longer input is scaled: (0, 0, 0, 2) has a squared length of
    // 4 and becomes (0, 0, 0, 1).
    if (lengthSq < 1e-12f) return why = "a quaternion of zero length is not a rotation", false;
    // Unit input is kept bit for bit, so dumped rotations read back unchanged.
    out = std::fabs(lengthSq - 1.f) > 1e-6f ? q.normalized() : q;
    return true;
  }
  return why = "expected Euler angles [x, y, z] or {\"x\", \"y\", \"z\", \"w\"}, got " + DescribeJson(j),
         false;
}
// Written as the four components, not as Euler angles, so reading back needs no angle conversion.
Json ToJson(const Quaternion& q) {
  Json o = Json::object();
  o["x"] = FloatForJson(q.x);
  o["y"] = FloatForJson(q.y);
  o["z"] = FloatForJson(q.z);
  o["w"] = FloatForJson(q.w);
  return o;
}
bool Writable(const Quaternion& q) { return Finite({q.x, q.y, q.z, q.w}); }

// ------------------------------------------------------------ colours: "#RRGGBB[AA]", a name, [r, g, b(, a)]

bool FromJson(const Json& j, Color& out, std::string& why) {
  if (j.is_string()) {
    Color c;
    if (!ColorUtility::TryParseHtmlString(j.get<std::string>(), c))
      return why = "not a colour: " + j.dump() + " (use \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])", false;
    out = c;
    return true;
  }
  // Other array sizes fall through to the general message at the end.
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1, so [r, g, b] is opaque. Components are not limited to 0..1 here.
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      std::string inner;
      if (!FromJson(j[i], f[i], inner)) return why = "element " + std::to_string(i) + ": " + inner, false;
    }
    out = Color(f[0], f[1], f[2], f[3]);
    return true;
  }
  return why = "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got " + DescribeJson(j), false;
}
// The text forms are not restored: a colour read from a string is written as four numbers, alpha
// included.
Json ToJson(const Color& c) { return Floats({c.r, c.g, c.b, c.a}); }
bool Writable(const Color& c) { return Finite({c.r, c.g, c.b, c.a}); }

// ------------------------------------------------------------ resource paths: "Stage/Stage12", "" or null
// for none

bool FromJson(const Json& j, ResourcePath& out, std::string& why) {
  if (j.is_null()) {
    out = {};
    return true;
  }
  if (!j.is_string()) return why = "expected a resource path string, got " + DescribeJson(j), false;
  std::string p = j.get<std::string>();
  // An empty string skips both checks and is stored as no resource, the same result as null.
  if (!p.empty()) {
    // Comes before Exists, so a path that leaves the resources folder is refused without being
    // looked up.
    if (!Resources::IsSafePath(p))
      return why = "resource path " + Quote(p) + " is not a relative path inside the resources folder", false;
    if (!Resources::Exists(p)) return why = "no resource " + Quote(p), false;
  }
  out.path = std::move(p);
  return true;
}
// No resource is written as "", never as null; both read back the same.
Json ToJson(const ResourcePath& v) { return v.path; }
bool Writable(const ResourcePath&) { return true; }

}  // namespace zr::detail
