/*
 * Maps the player's settings, progress, coins, skins and counters onto keys in PlayerPrefs. Each
 * setter that writes also calls Save before returning, and getters supply the default for a key
 * not yet stored. Flags are kept as the integers 0 and 1, while the install date is kept as
 * decimal text. Nothing is cached, so a value written by one method is what the matching getter
 * reads next.
 */
#include "game/data/UserDataHelper.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/platform/Application.h"
#include "engine/log/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/PlayerPrefKeys.h"

namespace App::Core::Data {

namespace {

using Const::Define::kSkinBody;
using Const::Define::kSkinStatus;
using zr::PlayerPrefs;

void StoreInt(std::string_view key, int value) {
  PlayerPrefs::SetInt(key, value);
  PlayerPrefs::Save();
}

// Any stored value other than 1 reads as false, whatever the default; `def` counts only when the
// key is absent.
bool IsOne(std::string_view key, int def = 0) { return PlayerPrefs::GetInt(key, def) == 1; }

}  // namespace

// The stored value is the reverse of the answer: 0 or nothing means first launch, and any other
// number means it is over.
bool UserDataHelper::IsFirstLaunch() { return PlayerPrefs::GetInt(PlayerPrefKeys::FirstLaunch, 0) == 0; }
void UserDataHelper::SetIsFirstLaunch(bool value) { StoreInt(PlayerPrefKeys::FirstLaunch, value ? 0 : 1); }

// Default 1, so sound is on for a player who has never touched the setting.
bool UserDataHelper::IsSound() { return IsOne(PlayerPrefKeys::Sound, 1); }
void UserDataHelper::SetIsSound(bool flg) { StoreInt(PlayerPrefKeys::Sound, flg ? 1 : 0); }
bool UserDataHelper::IsVibe() { return IsOne(PlayerPrefKeys::Vibe, 1); }
void UserDataHelper::SetIsVibe(bool flg) { StoreInt(PlayerPrefKeys::Vibe, flg ? 1 : 0); }

// Separate from the last cleared stage: setting this flag does not raise that number, and
// StageClear does not set this flag.
bool UserDataHelper::IsClear(int stageNo) { return IsOne(PlayerPrefKeys::IsClear(stageNo)); }
void UserDataHelper::SetIsClear(int stageNo) { StoreInt(PlayerPrefKeys::IsClear(stageNo), 1); }
bool UserDataHelper::IsFirstPlay(int stageNo) { return !IsOne(PlayerPrefKeys::AlreadyPlay(stageNo)); }
void UserDataHelper::AlreadyPlay(int stageNo) { StoreInt(PlayerPrefKeys::AlreadyPlay(stageNo), 1); }

int UserDataHelper::GetLastClearStageNo() {
  return PlayerPrefs::GetInt(PlayerPrefKeys::LatestClearStageNo, 0);
}
void UserDataHelper::StageClear(int stageNo) {
  // Replaying an earlier stage changes nothing: with 7 stored, clearing 3 writes nothing and
  // clearing 8 stores 8.
  if (GetLastClearStageNo() < stageNo) StoreInt(PlayerPrefKeys::LatestClearStageNo, stageNo);
}

// Balances and counters saturate instead of wrapping round, and are read and
// written in one transaction (PlayerPrefs::AddInt), so that no other
// writer's increment is lost between the two.
int UserDataHelper::GetHasCoin() { return PlayerPrefs::GetInt(PlayerPrefKeys::HasCoin, 0); }
void UserDataHelper::AddHasCoin(int add) {
  PlayerPrefs::AddInt(PlayerPrefKeys::HasCoin, add);
  PlayerPrefs::Save();
}
void UserDataHelper::UseHasCoin(int add) {
  // Widened before the sign change, because negating the lowest int would overflow. Spending 50
  // from 120 adds -50 and leaves 70.
  PlayerPrefs::AddInt(PlayerPrefKeys::HasCoin, -int64_t{add});
  PlayerPrefs::Save();
}

std::string UserDataHelper::GetDlVersion() {
  return PlayerPrefs::GetString(PlayerPrefKeys::DlVersion, zr::Application::version());
}
void UserDataHelper::SetDlVersion(std::string_view version) {
  PlayerPrefs::SetString(PlayerPrefKeys::DlVersion, version);
  PlayerPrefs::Save();
}

float UserDataHelper::GetSkinProgress() { return PlayerPrefs::GetFloat(PlayerPrefKeys::SkinProgress, 0.f); }
// The result and the stored value differ when the bar fills: at 0.9, adding 25 gives 1.15, capped
// to 1, so the caller gets 1 while 0 is stored. The excess 0.15 is not carried over.
float UserDataHelper::AddSkinProgress(int addPercentage, bool& isFull) {
  const float p = std::min(GetSkinProgress() + static_cast<float>(addPercentage) / 100.f, 1.f);
  isFull = p >= 1.f;
  PlayerPrefs::SetFloat(PlayerPrefKeys::SkinProgress, isFull ? 0.f : p);
  PlayerPrefs::Save();
  return p;
}

void UserDataHelper::SetShowFirstSkin() { StoreInt(PlayerPrefKeys::AlreadyShownFirstSkin, 1); }
bool UserDataHelper::AlreadyShownFirstSkin() { return IsOne(PlayerPrefKeys::AlreadyShownFirstSkin); }

// Without a stored choice this gives skin id 0, the default skin.
int UserDataHelper::SelectedSkinId(kSkinBody skinBody) {
  return PlayerPrefs::GetInt(PlayerPrefKeys::SelectedSkin(skinBody), 0);
}
void UserDataHelper::SetSelectedSkinId(kSkinBody skinBody, int skinId) {
  StoreInt(PlayerPrefKeys::SelectedSkin(skinBody), skinId);
}
// A skin never written reads as status 0. The number is cast as stored, with no check that it
// names a status.
kSkinStatus UserDataHelper::SkinStatus(kSkinBody skinBody, int skinId) {
  return static_cast<kSkinStatus>(PlayerPrefs::GetInt(PlayerPrefKeys::SkinStatus(skinBody, skinId), 0));
}
void UserDataHelper::SetSkinStatus(kSkinBody skinBody, int skinId, kSkinStatus status) {
  StoreInt(PlayerPrefKeys::SkinStatus(skinBody, skinId), static_cast<int>(status));
}

bool UserDataHelper::HasInstallDate() { return PlayerPrefs::HasKey(PlayerPrefKeys::InstallDate); }

MardleLib::DateTime UserDataHelper::GetInstallDate() {
  if (!HasInstallDate()) return MardleLib::DateTime::Now();
  const std::string text = PlayerPrefs::GetString(PlayerPrefKeys::InstallDate);
  int64_t ticks = 0;
  // from_chars reports an error for empty text and for numbers too large for int64_t. It stops
  // quietly at the first non-digit, so the test of `end` is what refuses text such as "123abc".
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  if (ec != std::errc() || end != text.data() + text.size() || ticks < 0 ||
      ticks > MardleLib::DateTime::MaxTicks) {
    // The game only ever stores tick counts; anything else came from outside.
    zr::Debug::LogWarning("UserDataHelper : install_date is not a tick count (\"" + text + "\"); using now");
    return MardleLib::DateTime::Now();
  }
  // The store holds bare ticks without a time zone kind, so they are labelled local here and
  // SetInstallDate must be given local time.
  return MardleLib::DateTime(ticks, MardleLib::DateTimeKind::Local);
}

void UserDataHelper::SetInstallDate(const MardleLib::DateTime& dateTime) {
  // The first date wins, so calling this on every start does no harm.
  if (HasInstallDate()) return;
  PlayerPrefs::SetString(PlayerPrefKeys::InstallDate, std::to_string(dateTime.ticks()));
  PlayerPrefs::Save();
}

bool UserDataHelper::HasNewSkin(kSkinBody skinBody) { return IsOne(PlayerPrefKeys::HasNewSkin(skinBody)); }
void UserDataHelper::SetHasNewSkin(kSkinBody skinBody) { StoreInt(PlayerPrefKeys::HasNewSkin(skinBody), 1); }
// Writes despite its name: it clears the flag that SetHasNewSkin raised.
void UserDataHelper::ReadHasNewSkin(kSkinBody skinBody) { StoreInt(PlayerPrefKeys::HasNewSkin(skinBody), 0); }

int UserDataHelper::GetAnalyticsCount(std::string_view key) {
  return PlayerPrefs::GetInt("c_" + std::string(key), 0);
}
int UserDataHelper::IncrementAnalyticsCount(std::string_view key) {
  // Adds and reads back in one step, so the returned count is the one this call produced. A first
  // call for "start" stores 1 under "c_start" and returns 1.
  const int count = PlayerPrefs::AddInt("c_" + std::string(key), 1);
  PlayerPrefs::Save();
  return count;
}

}  // namespace App::Core::Data
