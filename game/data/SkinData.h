#pragma once
#include <string>

#include "game/data/Define.h"

namespace App::Core::Const {

// One catalogue skin combined with the player's stored state, built per
// query. A snapshot: it keeps the status and selection of when it was built.
class SkinData {
 public:
  int Id = 0;      // catalogue entry id
  int SkinId = 0;  // number within its body: names its assets and store keys
  Define::kSkinBody Body = Define::kSkinBody::Player;
  Define::kSkinSubType SubType = Define::kSkinSubType::Normal;
  // Unlock for skins that are always owned; else the stored status.
  Define::kSkinStatus Status = Define::kSkinStatus::Lock;
  Define::kSkinLockType LockType = Define::kSkinLockType::None;
  int Sort = 0;           // display order
  bool Selected = false;  // the stored selection of its body
  int Price = 0;          // coin price (buy popup, skin badge)

  // The player skin's display template: "PlayerSkin/obj_<id>", or
  // "PlayerSkin/prisoner" when the prisoner switch applies to the skin id.
  std::string GetObjectPath() const;
  // Player skins: "Skins/ic_skin_<id>" (or "Skins/ic_skin_prisoner");
  // other bodies: "SkinExtras/<body>/ic_skin_<id>".
  std::string GetIconPath() const;
};

}  // namespace App::Core::Const
