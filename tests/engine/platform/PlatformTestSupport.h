#pragma once
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace zr::test {

// Sets (or with nullopt, unsets) environment variables for one scope and puts
// the old values back afterwards.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  // A copy would restore the same variables a second time.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    // Goes backwards so that the oldest value wins: with A=1, setting 2 and then 3 saves 1 and 2,
    // and restoring 2 and then 1 ends at 1.
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }

  void Set(const std::string& name, std::optional<std::string> value) {
    const char* old = std::getenv(name.c_str());
    // Copies the old text before setenv, which may invalidate the pointer from getenv.
    _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// Collects everything the log writes during its lifetime, then restores the log.
class LogCapture {
 public:
  LogCapture() {
    Log::SetSink([this](LogLevel level, std::string_view message) { lines.emplace_back(level, std::string(message)); });
  }
  ~LogCapture() { Log::ResetForTests(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string Text() const {
    std::string all;
    for (const auto& line : lines) all += line.second + "\n";
    return all;
  }

  std::vector<std::pair<LogLevel, std::string>> lines;
};

}  // namespace zr::test
