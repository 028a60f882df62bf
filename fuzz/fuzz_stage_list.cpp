// Any text given as the stage list is read or refused without a crash; every
// stage number, however large or negative, picks an entry the way the list
// wraps around.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/Log.h"
#include "game/data/StageData.h"

using namespace App::Game::Const;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    zr::Log::SetSink([](zr::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const StageListParse parse = ParseStageList(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parse.clean() && !parse.parsed) __builtin_trap();
  if (!parse.parsed && !parse.list.StageList.empty()) __builtin_trap();
  const StageDataList& list = parse.list;
  const long long count = list.GetStageCount();
  for (int stageNo : {INT_MIN, -1, 0, 1, 2, 3, 1000, INT_MAX - 1, INT_MAX}) {
    const StageData got = list.GetStageData(stageNo);
    if (count == 0) continue;
    const long long index = std::max<long long>(static_cast<long long>(stageNo) - 1, 0) % count;
    if (!(got == list.StageList[static_cast<size_t>(index)])) __builtin_trap();
  }
  return 0;
}
