#pragma once
#include <string>
#include <string_view>

#include "game/data/DateTimeExtensions.h"
#include "game/data/Define.h"

namespace App::Core::Data {

// The only sanctioned way to read and write the player's persistent data
// (keys in PlayerPrefKeys). No copy in memory: every read goes to the store,
// and every write is saved at once, so nothing the player earned is lost to a
// crash.
class UserDataHelper {
 public:
  UserDataHelper() = delete;

  // True until the first boot has finished.
  static bool IsFirstLaunch();
  static void SetIsFirstLaunch(bool value);

  static bool IsSound();  // on unless stored otherwise; only 1 means on
  static void SetIsSound(bool flg);
  static bool IsVibe();
  static void SetIsVibe(bool flg);

  static bool IsClear(int stageNo);
  static void SetIsClear(int stageNo);
  // True until AlreadyPlay(stageNo) has been stored.
  static bool IsFirstPlay(int stageNo);
  static void AlreadyPlay(int stageNo);

  static int GetLastClearStageNo();
  // Raises the last cleared stage to stageNo; never lowers it.
  static void StageClear(int stageNo);

  static int GetHasCoin();
  // No bounds check: spenders compare GetHasCoin() with the price first.
  static void AddHasCoin(int add);
  static void UseHasCoin(int add);

  // Default: the running app version.
  static std::string GetDlVersion();
  static void SetDlVersion(std::string_view version);

  static float GetSkinProgress();
  // Adds addPercentage / 100 (capped at 1). A full bar returns 1, sets isFull
  // and stores 0, so progress starts again.
  static float AddSkinProgress(int addPercentage, bool& isFull);

  static void SetShowFirstSkin();
  static bool AlreadyShownFirstSkin();

  static int SelectedSkinId(Const::Define::kSkinBody skinBody);
  static void SetSelectedSkinId(Const::Define::kSkinBody skinBody, int skinId);
  static Const::Define::kSkinStatus SkinStatus(Const::Define::kSkinBody skinBody, int skinId);
  static void SetSkinStatus(Const::Define::kSkinBody skinBody, int skinId, Const::Define::kSkinStatus status);

  static bool HasInstallDate();
  // The stored install date (local time), or the current local time when none is stored.
  static MardleLib::DateTime GetInstallDate();
  // Stores dateTime's ticks as decimal text, only when no install date is stored yet.
  static void SetInstallDate(const MardleLib::DateTime& dateTime);

  static bool HasNewSkin(Const::Define::kSkinBody skinBody);
  static void SetHasNewSkin(Const::Define::kSkinBody skinBody);
  // The player has seen the new skin.
  static void ReadHasNewSkin(Const::Define::kSkinBody skinBody);

  // Counters under "c_" + key.
  static int GetAnalyticsCount(std::string_view key);
  // Stores the count plus one and returns it.
  static int IncrementAnalyticsCount(std::string_view key);
};

}  // namespace App::Core::Data
