/*
 * Turns a skin's body and number into resource paths, with SkinDataHelper deciding when the
 * prisoner art is used.
 */
#include "game/data/SkinData.h"

#include "game/data/PlayerPrefKeys.h"
#include "game/data/SkinDataHelper.h"

namespace App::Core::Const {

std::string SkinData::GetObjectPath() const {
  if (Data::SkinDataHelper::UseJailbreakSkin(SkinId)) return "PlayerSkin/prisoner";
  return "PlayerSkin/obj_" + std::to_string(SkinId);
}

std::string SkinData::GetIconPath() const {
  // The prisoner test belongs to this branch alone, so skin 0 of another body keeps its own icon.
  if (Body == Define::kSkinBody::Player) {
    if (Data::SkinDataHelper::UseJailbreakSkin(SkinId)) return "Skins/ic_skin_prisoner";
    return "Skins/ic_skin_" + std::to_string(SkinId);
  }
  return "SkinExtras/" + Data::PlayerPrefKeys::BodyName(Body) + "/ic_skin_" + std::to_string(SkinId);
}

}  // namespace App::Core::Const
