/*
 * Builds the name/value table behind zr::Enum by splitting an enum's member text at commas and
 * pairing each name, by position, with a value the enum itself has supplied.
 */
#include "engine/core/Enum.h"

namespace zr::detail {
namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}
}  // namespace

EnumInfo MakeEnumInfo(std::string_view typeName, std::string_view memberText, std::vector<int64_t> values,
                      int64_t minValue, int64_t maxValue) {
  EnumInfo info;
  info.typeName = std::string(typeName);
  info.minValue = minValue;
  info.maxValue = maxValue;
  size_t index = 0;
  while (!memberText.empty() && index < values.size()) {
    size_t comma = memberText.find(',');
    std::string_view item = memberText.substr(0, comma);
    memberText = comma == std::string_view::npos ? std::string_view{} : memberText.substr(comma + 1);
    size_t eq = item.find('=');
    // "Playing = 3" gives "Playing"; with no '=', eq is npos and substr keeps the whole item.
    std::string_view name = Trim(item.substr(0, eq));
    // A blank item must not use up a value, or the names after it would shift.
    if (name.empty()) continue;
    info.members.push_back({values[index++], std::string(name)});
  }
  return info;
}

}  // namespace zr::detail
