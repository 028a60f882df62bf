#pragma once
#include <cstdint>
#include <limits>
#include <type_traits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Preprocessor.h"

// Enumerations that know their members. Declare them with
//
//   ZR_ENUM(kHandleSpeed, int, Slow, Normal, Fast)              // namespace scope
//   ZR_ENUM_IN_CLASS(kInGameStatus, int, Title, Playing = 3)    // inside a struct
//
// and ask zr::Enum for names, values and parsing (up to 128 members). The member list is read
// once: names from the source text, values from the enum itself (explicit
// values like `Normal = 3` are honoured).

namespace zr {

struct EnumMember {
  int64_t value;
  std::string name;
};

struct EnumInfo {
  std::string typeName;
  std::vector<EnumMember> members;  // declaration order
  // What the enum's storage type can hold (values outside it would wrap).
  int64_t minValue = INT64_MIN, maxValue = INT64_MAX;
};

namespace detail {
// Swallows the "= value" part of an enumerator so the list can be reused as
// an initialiser list of values.
template <class E>
struct EnumValueSink {
  E value;
  constexpr EnumValueSink(E v) : value(v) {}
  template <class Any>
  constexpr EnumValueSink& operator=(const Any&) {
    return *this;
  }
  constexpr operator int64_t() const { return static_cast<int64_t>(value); }
};
EnumInfo MakeEnumInfo(std::string_view typeName, std::string_view memberText, std::vector<int64_t> values,
                      int64_t minValue, int64_t maxValue);
// The storage range as int64 (an unsigned 64-bit storage is capped at INT64_MAX).
template <class U>
constexpr int64_t StorageMin() {
  return static_cast<int64_t>(std::numeric_limits<U>::min());
}
template <class U>
constexpr int64_t StorageMax() {
  if constexpr (std::numeric_limits<U>::max() > static_cast<std::make_unsigned_t<int64_t>>(INT64_MAX))
    return INT64_MAX;
  else
    return static_cast<int64_t>(std::numeric_limits<U>::max());
}
}  // namespace detail

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E e) {
  { ZrEnumInfo(e) } -> std::same_as<const EnumInfo&>;
};

namespace Enum {

template <ReflectedEnum E>
const EnumInfo& Info() {
  return ZrEnumInfo(E{});
}

// Every defined member, in declaration order.
template <ReflectedEnum E>
std::vector<E> Values() {
  std::vector<E> out;
  for (auto& m : Info<E>().members) out.push_back(static_cast<E>(m.value));
  return out;
}

template <ReflectedEnum E>
bool IsDefined(int64_t value) {
  for (auto& m : Info<E>().members)
    if (m.value == value) return true;
  return false;
}

// The member's name, or its number as text for an undefined value.
template <ReflectedEnum E>
std::string Name(E value) {
  for (auto& m : Info<E>().members)
    if (m.value == static_cast<int64_t>(value)) return m.name;
  return std::to_string(static_cast<int64_t>(value));
}

template <ReflectedEnum E>
std::optional<E> Parse(std::string_view name) {
  for (auto& m : Info<E>().members)
    if (m.name == name) return static_cast<E>(m.value);
  return std::nullopt;
}

}  // namespace Enum
}  // namespace zr

#define ZR_ENUM_DETAIL_VALUE(E, x) static_cast<int64_t>((::zr::detail::EnumValueSink<E>)E::x),

#define ZR_ENUM_DETAIL_INFO(Name, Underlying, ...)                                                     \
  static const ::zr::EnumInfo info = ::zr::detail::MakeEnumInfo(                                      \
      #Name, #__VA_ARGS__, std::vector<int64_t>{ZR_PP_FOR_EACH(ZR_ENUM_DETAIL_VALUE, Name, __VA_ARGS__)}, \
      ::zr::detail::StorageMin<Underlying>(), ::zr::detail::StorageMax<Underlying>());                  \
  return info;

#define ZR_ENUM(Name, Underlying, ...)                              \
  enum class Name : Underlying { __VA_ARGS__ };                     \
  inline const ::zr::EnumInfo& ZrEnumInfo(Name) { ZR_ENUM_DETAIL_INFO(Name, Underlying, __VA_ARGS__) }

#define ZR_ENUM_IN_CLASS(Name, Underlying, ...)                     \
  enum class Name : Underlying { __VA_ARGS__ };                     \
  friend const ::zr::EnumInfo& ZrEnumInfo(Name) { ZR_ENUM_DETAIL_INFO(Name, Underlying, __VA_ARGS__) }
