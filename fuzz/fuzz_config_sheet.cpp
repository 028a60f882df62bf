// Any text given as the configuration sheet is taken or refused without a
// crash, every getter then answers, and the integer rule agrees with itself.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "game/data/ConfigManager.h"

using App::Core::Manager::ConfigManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    zr::Log::SetSink([](zr::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The raw text as one value of the integer rule: whatever it accepts
  // prints back to a number it accepts again.
  if (auto v = ConfigManager::ParseInt(text)) {
    if (ConfigManager::ParseInt(std::to_string(*v)) != v) __builtin_trap();
  }

  auto& config = ConfigManager::I();
  config.SetJson(text);
  volatile long sink = 0;
  sink = sink + config.GetSheetName().size() + config.GetTestName().size();
  sink = sink + config.GetFirstReviewStage() + config.GetReviewFrequency() +
         config.GetFirstInterstitialStartStageNo() + config.GetFirstInterstitialIntervalCount() +
         config.GetSecondInterstitialStartStageNo() + config.GetSecondInterstitialIntervalCount() +
         config.GetShowSkipCount() + config.GetMissInterstitialIntervalSeconds() +
         config.GetDaysRequiredToDisplayRoulette() + config.GetDisplayTitleUiStageNo();
  sink = sink + config.GetAutoRewind() + config.GetWallFall() + config.GetImmediateClear() +
         config.GetIsImmortal() + config.GetUseJailbreakSkin();
  if (config.GetAvailableRecording()) __builtin_trap();
  for (int stageNo : {INT_MIN, -1, 0, 1, 3, 10, 25, 999, INT_MAX})
    sink = sink + config.ContainsCpeStageNo(stageNo);

  // The same text as the stage list value of a sheet.
  std::string quoted = "{\"cpe_stage_no_list\": \"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) quoted += c;
  }
  config.SetJson(quoted + "\"}");
  for (int stageNo : {0, 1, 2, 10, INT_MAX}) sink = sink + config.ContainsCpeStageNo(stageNo);
  return 0;
}
