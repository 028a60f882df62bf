// What one analytics event costs the frame that sends it: a durable write
// to the store's queue (one committed transaction), with the queue at its cap
// or not.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "engine/services/DesktopAnalytics.h"

namespace {

namespace fs = std::filesystem;

struct TempFolder {
  fs::path path = fs::temp_directory_path() / ("ziprail_bench_analytics_" + std::to_string(::getpid()));
  TempFolder() { fs::create_directories(path); }
  ~TempFolder() {
    zr::PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void BM_AnalyticsEventQueued(benchmark::State& state) {
  TempFolder folder;
  zr::PlayerPrefs::UseStoreForTests((folder.path / "prefs.sqlite3").string());
  zr::services::DesktopAnalytics::Options options;
  options.queueCap = static_cast<int>(state.range(0));
  zr::services::DesktopAnalytics analytics(options);
  int n = 0;
  for (auto _ : state) analytics.AddDesignEvent("game_start:stage_no_" + std::to_string(++n));
  state.SetItemsProcessed(state.iterations());
  state.counters["queued"] = analytics.queued();
}
BENCHMARK(BM_AnalyticsEventQueued)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
