#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/util/Singleton.h"

namespace App::Core::Manager {

// The downloaded configuration sheet: a flat JSON object of tuning values
// (ad pacing, review prompt, skip offer, gameplay switches, A/B test name,
// stage-sheet name). Every value has a compiled-in default, so the game plays
// with no sheet at all; a value of the wrong form gives its key's default.
//
//   ConfigManager::I().SetJson(downloadedText);
//   if (ConfigManager::I().GetAutoRewind()) ...
class ConfigManager : public MardleLib::Singleton<ConfigManager> {
 public:
  // Sheet keys.
  struct Key {
    static constexpr const char* SheetName = "sheet_name";
    static constexpr const char* FirstInterstitialStartStageNo = "f_inste_st";
    static constexpr const char* FirstInterstitialIntervalCount = "f_inste_iv";
    static constexpr const char* SecondInterstitialStartStageNo = "s_inste_st";
    static constexpr const char* SecondInterstitialIntervalCount = "s_inste_iv";
    static constexpr const char* FirstReviewStage = "f_review_st";
    static constexpr const char* ReviewFrequency = "review_iv";
    static constexpr const char* ShowSkipCount = "show_skip_c";
    static constexpr const char* AutoRewind = "auto_rewind";
    static constexpr const char* WallFall = "wall_fall";
    static constexpr const char* ImmediateClear = "immediate_clear";
    static constexpr const char* MissInterstitialIntervalSeconds = "m_inste_iv_s";
    static constexpr const char* IsImmortal = "is_immortal";
    static constexpr const char* TestName = "test_name";
    static constexpr const char* DaysRequiredToDisplayRoulette = "days_required_to_display_roulette";
    static constexpr const char* UseJailbreakSkin = "use_jailbreak_skin";
    static constexpr const char* AvailableRecording = "available_recording";
    static constexpr const char* DisplayTitleUiStageNo = "display_title_ui_stage_no";
    static constexpr const char* CpeStageNoList = "cpe_stage_no_list";
  };

  // Defaults of the keys above (flags are on exactly when the value read is 1).
  struct DefaultValue {
    static constexpr const char* SheetName = "a";
    static constexpr int FirstInterstitialStartStageNo = 2;
    static constexpr int FirstInterstitialIntervalCount = 2;
    static constexpr int SecondInterstitialStartStageNo = 999;
    static constexpr int SecondInterstitialIntervalCount = 2;
    static constexpr int FirstReviewStage = 30;
    static constexpr int ReviewFrequency = 50;
    static constexpr int ShowSkipCount = 3;
    static constexpr int AutoRewind = 1;
    static constexpr int WallFall = 1;
    static constexpr int ImmediateClear = 1;
    static constexpr int MissInterstitialIntervalSeconds = 999;
    static constexpr int IsImmortal = 0;
    static constexpr const char* TestName = "none";
    static constexpr int DaysRequiredToDisplayRoulette = 1;
    static constexpr int UseJailbreakSkin = 0;
    static constexpr int AvailableRecording = 0;
    static constexpr int DisplayTitleUiStageNo = 1;
    static constexpr const char* CpeStageNoList = "";
  };

  // Replaces the sheet with `json` when it is a JSON object; anything else
  // (invalid JSON, a list, a number, empty text) leaves no sheet, so every
  // getter gives its default.
  void SetJson(const std::string& json);

  // "dev" in development builds, without looking at the sheet.
  std::string GetSheetName() const;
  std::string GetTestName() const;

  int GetFirstReviewStage() const;
  int GetReviewFrequency() const;
  int GetFirstInterstitialStartStageNo() const;
  int GetFirstInterstitialIntervalCount() const;
  int GetSecondInterstitialStartStageNo() const;
  int GetSecondInterstitialIntervalCount() const;
  int GetShowSkipCount() const;
  int GetMissInterstitialIntervalSeconds() const;
  int GetDaysRequiredToDisplayRoulette() const;
  int GetDisplayTitleUiStageNo() const;

  bool GetAutoRewind() const;
  bool GetWallFall() const;
  bool GetImmediateClear() const;
  bool GetIsImmortal() const;
  bool GetUseJailbreakSkin() const;
  // Recording stays off whatever the sheet says.
  bool GetAvailableRecording() const;

  // Whether `stageNo` is one of the comma-separated numbers of "cpe_stage_no_list".
  bool ContainsCpeStageNo(int stageNo) const;

  // A 32-bit signed decimal integer with optional sign and surrounding white
  // space (" -12 " is -12); nullopt for anything else, including "5.0",
  // "True" and numbers out of range. The sheet's and the catalogue's rule.
  static std::optional<int> ParseInt(std::string_view text);

 private:
  friend class MardleLib::Singleton<ConfigManager>;
  ConfigManager();
  ~ConfigManager();

  int GetInt(std::string_view key, int def) const;
  std::string GetString(std::string_view key, std::string_view def) const;

  // Key -> the value's text form ("True"/"False", whole numbers as digits,
  // strings as themselves). Null when the last sheet was unusable; a key
  // whose value was JSON null is left out (it has no text form).
  std::unique_ptr<std::map<std::string, std::string, std::less<>>> _configData;
};

}  // namespace App::Core::Manager
