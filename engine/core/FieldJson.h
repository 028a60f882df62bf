#pragma once
// How each plain field value type is written in template JSON, both ways:
// reading (with the reason a value is refused) and writing. One overload of
// each per entry of ZR_FIELD_VALUE_TYPES. Not for game code.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/FieldVisitor.h"

namespace zr::detail {

// Ordered, so messages name keys and dumps write them in the file's order.
using Json = nlohmann::ordered_json;

// "the integer 3", "an array", ... for messages.
std::string DescribeJson(const Json& j);

// False with the reason; `out` is only written on success.
#define ZR_DECLARE_FROM_JSON(T) bool FromJson(const Json& j, T& out, std::string& why);
ZR_FIELD_VALUE_TYPES(ZR_DECLARE_FROM_JSON)
#undef ZR_DECLARE_FROM_JSON

// JSON has no number for infinities and NaN (they would be written as null,
// which no float field reads back): Writable is false for a value holding one.
#define ZR_DECLARE_TO_JSON(T) \
  Json ToJson(const T& v);    \
  bool Writable(const T& v);
ZR_FIELD_VALUE_TYPES(ZR_DECLARE_TO_JSON)
#undef ZR_DECLARE_TO_JSON

// Float written the shortest way that reads back the same float (0.1f -> 0.1).
double FloatForJson(float value);

}  // namespace zr::detail
