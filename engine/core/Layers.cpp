/*
 * Holds the fixed layer-name table and the growable tag table, and answers look-ups between names,
 * layer numbers and mask bits.
 */
#include "engine/core/Layers.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zr {
namespace {

const std::array<std::string_view, Layers::Count>& LayerNames() {
  // Built on the first call; slots not set here stay empty and count as unnamed.
  static const std::array<std::string_view, Layers::Count> names = [] {
    std::array<std::string_view, Layers::Count> n{};
    n[Layers::Default] = "Default";
    n[Layers::TransparentFX] = "TransparentFX";
    n[Layers::IgnoreRaycast] = "Ignore Raycast";
    n[Layers::Water] = "Water";
    n[Layers::UI] = "UI";
    n[Layers::Touchable] = "Touchable";
    n[Layers::Hittable] = "Hittable";
    n[Layers::Skin] = "Skin";
    n[Layers::SkinGet] = "SkinGet";
    return n;
  }();
  return names;
}

std::vector<std::string>& TagTable() {
  static std::vector<std::string> tags = {"Untagged", "Respawn",  "Finish", "EditorOnly", "MainCamera",
                                          "Player",   "GameController", "StageObject", "Floor",
                                          "Goal",     "GoalBottom",     "Obstacle"};
  return tags;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  const auto& names = LayerNames();
  // Without the empty check, looking up "" would return 3, the first unnamed slot.
  for (int i = 0; i < Layers::Count; ++i)
    if (!names[i].empty() && names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= Layers::Count) return {};
  return std::string(LayerNames()[layer]);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t bits = 0;
  for (auto n : names) {
    int layer = NameToLayer(n);
    // Unknown names give -1, which must not reach the shift. "Water" and "UI" give bits 4 and 5,
    // so 0x30.
    if (layer >= 0) bits |= 1u << layer;
  }
  return LayerMask(bits);
}

bool Tags::IsKnown(std::string_view tag) {
  const auto& t = TagTable();
  return std::find(t.begin(), t.end(), tag) != t.end();
}

void Tags::Register(std::string_view tag) {
  // The check keeps a tag from being listed twice when it is registered again.
  if (!IsKnown(tag)) TagTable().emplace_back(tag);
}

}  // namespace zr
