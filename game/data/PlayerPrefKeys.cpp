/*
 * Forms the per-stage and per-skin store keys from a fixed prefix plus a number or a lower-cased
 * enum member name, so renaming a kSkinBody member would cut off values saved under its old keys.
 */
#include "game/data/PlayerPrefKeys.h"

#include <cctype>

namespace App::Core::Data {

std::string PlayerPrefKeys::BodyName(Const::Define::kSkinBody skinBody) {
  std::string name = zr::Enum::Name(skinBody);
  // std::tolower requires a value representable as unsigned char, hence the cast before the call.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::string PlayerPrefKeys::AlreadyPlay(int stageNo) { return "already_play_" + std::to_string(stageNo); }
std::string PlayerPrefKeys::IsClear(int stageNo) { return "is_clear_" + std::to_string(stageNo); }
std::string PlayerPrefKeys::AlreadyClear(int stageNo) { return "already_clear_" + std::to_string(stageNo); }
std::string PlayerPrefKeys::SelectedSkin(Const::Define::kSkinBody skinBody) {
  return "skin_" + BodyName(skinBody);
}
std::string PlayerPrefKeys::SkinStatus(Const::Define::kSkinBody skinBody, int id) {
  return "skin_" + BodyName(skinBody) + std::to_string(id);
}
std::string PlayerPrefKeys::HasNewSkin(Const::Define::kSkinBody skinBody) {
  return "new_" + BodyName(skinBody);
}

}  // namespace App::Core::Data
