#pragma once
#include <string>

#include "game/data/Define.h"

namespace App::Core::Data {

// Every key of the persistent store: the fixed ones and the rules that form
// per-stage and per-skin keys. Stage numbers and skin ids are written in
// decimal without padding; <body> is the lower-case kSkinBody member name.
class PlayerPrefKeys {
 public:
  PlayerPrefKeys() = delete;

  static constexpr const char* LatestClearStageNo = "latest_clear_stage_no";
  static constexpr const char* HasCoin = "has_coin";
  static constexpr const char* FirstLaunch = "first_launch";
  static constexpr const char* DlVersion = "dl_version";
  static constexpr const char* Sound = "is_sound";
  static constexpr const char* Vibe = "is_vibe";
  static constexpr const char* InstallDate = "install_date";
  static constexpr const char* SkinProgress = "skin_progress";
  static constexpr const char* AlreadyShownFirstSkin = "already_shown_first_skin";

  // "already_play_<n>"
  static std::string AlreadyPlay(int stageNo);
  // "is_clear_<n>"
  static std::string IsClear(int stageNo);
  // "already_clear_<n>" (a name only: nothing reads or writes it)
  static std::string AlreadyClear(int stageNo);
  // "skin_<body>": the selected skin id of that body. Never collides with a
  // status key, which always ends in a digit.
  static std::string SelectedSkin(Const::Define::kSkinBody skinBody);
  // "skin_<body><id>": the kSkinStatus of one skin.
  static std::string SkinStatus(Const::Define::kSkinBody skinBody, int id);
  // "new_<body>": 1 while a newly unlocked skin of that body is unseen.
  static std::string HasNewSkin(Const::Define::kSkinBody skinBody);

  // "player", "handle", "line", "particle", "flag" (lower-case member name;
  // an undefined value gives its number).
  static std::string BodyName(Const::Define::kSkinBody skinBody);
};

}  // namespace App::Core::Data
