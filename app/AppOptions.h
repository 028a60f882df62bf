#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/ScreenshotSchedule.h"

namespace ziprail {

enum class Backend { Window, Offscreen, Headless };

// Everything the command line can say. Parsing never exits the process; the
// caller prints `error` and stops when it is set.
struct AppOptions {
  Backend backend = Backend::Window;
  int width = 540, height = 960;
  std::string scene;  // empty: the app's start scene
  bool development = false;
  std::string dataDir;
  std::optional<unsigned> seed;
  std::optional<long long> frames;
  std::optional<double> seconds;
  bool trace = false;
  std::string scriptFile;                      // --script: timed touches and presses
  std::vector<ScreenshotRequest> screenshots;  // --screenshot T:PATH (off-screen only)
  std::string settingsFile;
  std::vector<std::pair<std::string, std::string>> settings;  // --set key=value and named flags
  std::string urlParams;
  bool help = false, version = false;
  std::string error;  // set when the command line is wrong
};

AppOptions ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace ziprail
