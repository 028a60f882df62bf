#pragma once
// Runs the built ziprail executable the way scenario tests do and reads its
// trace (JSON lines on standard output) and its messages.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/Emulator.h"
#include "support/TempDir.h"

namespace ziprail::test {

namespace fs = std::filesystem;

// build/<preset>/tests/test_app -> build/<preset>/app/ziprail, unless ZIPRAIL_EXE says otherwise.
inline fs::path Executable() {
  if (const char* env = std::getenv("ZIPRAIL_EXE"); env && *env) return env;
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "app" / "ziprail";
}

struct Outcome {
  int status = -1;
  std::vector<nlohmann::json> trace;
  std::string out, err;
};

inline std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class AppRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Executable())) << Executable() << " is missing: build the ziprail target first";
  }

  fs::path Write(const std::string& name, const std::string& text) {
    fs::path p = dir.path() / name;
    std::ofstream(p) << text;
    return p;
  }

  // `prefix` goes before the command: settings of the environment ("NAME=value NAME2=value2")
  // or another command that runs the game ("xvfb-run -a"). The runs only check what the game
  // does, so they draw at the checking quality unless the prefix says otherwise.
  Outcome Start(const std::string& args, const std::string& prefix = "") {
    Outcome r;
    const fs::path out = dir.path() / "out.txt", err = dir.path() / "err.txt";
    const std::string emulator = zr::test::EmulatorCommand();
    const std::string command = "ZIPRAIL_RENDER_MSAA_SAMPLES=0 ZIPRAIL_RENDER_SHADOW_MAP_SIZE=512 " + prefix +
                                (emulator.empty() ? "" : " '" + emulator + "'") + " '" +
                                Executable().string() + "' --data-dir '" + (dir.path() / "data").string() +
                                "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded()) r.trace.push_back(j);
    }
    return r;
  }

  static std::vector<nlohmann::json> Events(const Outcome& r, const std::string& name) {
    std::vector<nlohmann::json> out;
    for (auto& j : r.trace)
      if (j.value("event", "") == name) out.push_back(j);
    return out;
  }

  zr::test::TempDir dir;
};

}  // namespace ziprail::test
