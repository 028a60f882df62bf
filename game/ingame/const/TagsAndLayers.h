#pragma once
// The tag and layer names every in-game piece agrees on.
//   Tags "StageObject", "Floor", "Goal", "GoalBottom": what the rider's body
//   reacts to. "Obstacle": colliders a drawn line may not pass through.
//   Layer "Touchable": the only colliders that accept line points; "Skin" and
//   "SkinGet": where skin previews are moved to.
#include <cstdint>
#include <string_view>

#include "engine/core/Enum.h"

namespace App::Game::Const::InspectorData {

namespace Tag {
inline constexpr std::string_view StageObject = "StageObject";
inline constexpr std::string_view Floor = "Floor";
inline constexpr std::string_view Goal = "Goal";
inline constexpr std::string_view GoalBottom = "GoalBottom";
inline constexpr std::string_view Obstacle = "Obstacle";
}  // namespace Tag

namespace Layer {

// Each member names a layer of the engine's layer table by its own name; the
// value is not the layer number.
ZR_ENUM(kLayer, int, Default = 0, Touchable = 1, Hittable = 2, Skin = 3, SkinGet = 4)

// Looked up by name on every call; -1 when the table has no such layer.
int Default();
int Touchable();
int Skin();
int SkinGet();
// 1 << (layer number modulo 32).
uint32_t BitTouchable();
uint32_t BitHittable();
uint32_t GetBitLayer(kLayer layer);

}  // namespace Layer

}  // namespace App::Game::Const::InspectorData
