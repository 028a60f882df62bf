#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zr {

// The project's layer table. Layers 0..31; each names one bit of a mask.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Touchable = 8;
inline constexpr int Hittable = 9;
inline constexpr int Skin = 10;
inline constexpr int SkinGet = 11;
inline constexpr int Count = 32;
}  // namespace Layers

struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(uint32_t bits) : value(bits) {}
  constexpr operator uint32_t() const { return value; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }

  // -1 for a name not in the table.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed layer.
  static std::string LayerToName(int layer);
  // Mask of the named layers; unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);

  static constexpr uint32_t Everything = 0xFFFFFFFFu;
  // What ray casts hit when no mask is given: everything but "Ignore Raycast".
  static constexpr uint32_t DefaultRaycastLayers = ~(1u << Layers::IgnoreRaycast);
};

// Tags are free text checked against this table (templates refuse unknown tags).
namespace Tags {
inline constexpr std::string_view Untagged = "Untagged";
bool IsKnown(std::string_view tag);
// Adds a project tag; the game registers its own at start-up.
void Register(std::string_view tag);
}  // namespace Tags

}  // namespace zr
