// Start-up: from starting the ziprail process to its first frame, per backend
// and start scene, seven runs each (quote the median). The app is run with
// --frames 1 --trace; its "exit" line comes right after the first frame has
// been drawn and presented, before the engine shuts down, so the time to that
// line is the time to the first frame. "to_exit" is the whole run.
// The window backend needs a display (scripts/bench starts one with xvfb-run).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

const char* const kBackends[] = {"--headless", "--offscreen", "--window"};
const char* const kScenes[] = {"Demo", "InGame"};

struct Run {
  bool ok = false;
  double toFirstFrame = 0, toExit = 0;
  std::string error;
};

Run StartOnce(const char* backend, const char* scene, const std::string& dataDir) {
  using Clock = std::chrono::steady_clock;
  Run run;
  int out[2];
  if (pipe(out) != 0) {
    run.error = "pipe failed";
    return run;
  }
  std::vector<std::string> args = {ZIPRAIL_APP,  "--frames", "1",       "--trace",
                                   "--data-dir", dataDir,    "--scene", scene};
  if (std::string(backend) != "--window") args.emplace_back(backend);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    run.error = std::string("can't start ") + ZIPRAIL_APP;
    return run;
  }
  std::string text;
  char buffer[4096];
  bool sawExit = false;
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (!sawExit && text.find("\"event\":\"exit\"") != std::string::npos) {
      sawExit = true;
      run.toFirstFrame = std::chrono::duration<double>(Clock::now() - start).count();
    }
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.toExit = std::chrono::duration<double>(Clock::now() - start).count();
  run.ok = sawExit && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!run.ok) run.error = "the run failed (status " + std::to_string(status) + ")";
  return run;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const char* backend = kBackends[state.range(0)];
  const char* scene = kScenes[state.range(1)];
  if (std::string(backend) == "--window" && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run it under xvfb-run)");
    return;
  }
  const auto dataDir =
      std::filesystem::temp_directory_path() / ("ziprail-bench-start-" + std::to_string(getpid()));
  std::filesystem::create_directories(dataDir);
  // The first run of each kind only warms the file cache.
  static bool warmed[3][2] = {};
  if (!warmed[state.range(0)][state.range(1)]) {
    warmed[state.range(0)][state.range(1)] = true;
    StartOnce(backend, scene, dataDir.string());
  }
  double toExit = 0;
  for (auto _ : state) {
    const Run run = StartOnce(backend, scene, dataDir.string());
    if (!run.ok) {
      state.SkipWithError(run.error.c_str());
      break;
    }
    state.SetIterationTime(run.toFirstFrame);
    toExit += run.toExit;
  }
  state.counters["to_exit"] = benchmark::Counter(toExit, benchmark::Counter::kAvgIterations);
  state.SetLabel(std::string(backend + 2) + " " + scene);
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"backend", "scene"})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->DisplayAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
