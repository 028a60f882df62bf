/*
 * Checks and reads values of parsed JSON, reporting through a JsonErrors that the caller passes
 * along. Each check returns true to go on, or the false that Fail returns, so calls can be chained
 * with && and stop at the first problem. The readers extend the pointer with the key they look at,
 * and write the output only after their checks have passed.
 */
#pragma once
// Strict reading of the animation files (clips, controllers): every key is
// known, every value has its kind, and the first problem becomes one
// TemplateError naming the file and the JSON pointer. Included only by this
// module's .cpp files (it brings in nlohmann).
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/JsonText.h"
#include "engine/core/Template.h"

namespace zr::animation_detail {

using Json = nlohmann::json;

// Collects the first failure; later ones are ignored so the message names
// what went wrong first.
class JsonErrors {
 public:
  explicit JsonErrors(std::string file) : _file(std::move(file)) {}

  // Returns false in every case, so a check can report and give up in one return statement, even
  // when an earlier error is the one kept.
  bool Fail(const std::string& pointer, std::string message) {
    if (!_error) _error = TemplateError{_file, pointer, std::move(message), ""};
    return false;
  }
  bool failed() const { return static_cast<bool>(_error); }
  const TemplateError& error() const { return _error; }
  const std::string& file() const { return _file; }

 private:
  std::string _file;
  TemplateError _error;
};

inline std::string Child(const std::string& pointer, std::string_view key) {
  return pointer + "/" + std::string(key);
}
// For example, pointer "/curves" and index 2 give "/curves/2".
inline std::string Child(const std::string& pointer, size_t index) {
  return pointer + "/" + std::to_string(index);
}

inline const char* KindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    // nlohmann stores signed, unsigned and floating numbers as separate types; all three land
    // here.
    default:
      return "a number";
  }
}

// Call this before the functions below. On a value that is not an object, nlohmann's find returns
// end(), so the readers would take every key as missing and succeed, and key() in CheckKeys would
// throw.
inline bool RequireObject(const Json& j, const std::string& pointer, JsonErrors& e) {
  if (j.is_object()) return true;
  return e.Fail(pointer, std::string("wants an object, not ") + KindName(j));
}

// Refuses any key outside `allowed`.
inline bool CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                      const std::string& pointer, JsonErrors& e) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (std::string_view a : allowed) known = known || it.key() == a;
    if (!known) {
      std::string list;
      for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      // The pointer leads to the refused key itself, not to the object that holds it.
      return e.Fail(Child(pointer, it.key()), "unknown key \"" + it.key() + "\" (known: " + list + ")");
    }
  }
  return true;
}

// A finite number that fits a float.
inline bool ToFloat(const Json& v, const std::string& pointer, float& out, JsonErrors& e) {
  if (!v.is_number()) return e.Fail(pointer, std::string("wants a number, not ") + KindName(v));
  const double d = v.get<double>();
  // Tested while still a double: 1e39 is finite there but above float's maximum of about 3.4e38,
  // and casting such a value to float is undefined behaviour.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    return e.Fail(pointer, "the number is out of range");
  out = static_cast<float>(d);
  return true;
}

// Optional members: a missing key leaves `out` as it is.
inline bool ReadFloat(const Json& object, std::string_view key, const std::string& pointer, float& out,
                      JsonErrors& e) {
  auto it = object.find(key);
  return it == object.end() || ToFloat(*it, Child(pointer, key), out, e);
}

inline bool ReadBool(const Json& object, std::string_view key, const std::string& pointer, bool& out,
                     JsonErrors& e) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_boolean())
    return e.Fail(Child(pointer, key), std::string("wants true or false, not ") + KindName(*it));
  out = it->get<bool>();
  return true;
}

inline bool ReadInt(const Json& object, std::string_view key, const std::string& pointer, int& out,
                    JsonErrors& e) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  // This goes by how the number is stored, not by its value: 3 passes, but 3.0 is parsed as
  // floating point and refused.
  if (!it->is_number_integer()) return e.Fail(Child(pointer, key), "wants a whole number");
  const auto v = it->get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return e.Fail(Child(pointer, key), "the number is out of range");
  out = static_cast<int>(v);
  return true;
}

inline bool ReadString(const Json& object, std::string_view key, const std::string& pointer, std::string& out,
                       JsonErrors& e) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string())
    return e.Fail(Child(pointer, key), std::string("wants a string, not ") + KindName(*it));
  out = it->get<std::string>();
  return true;
}

}  // namespace zr::animation_detail
