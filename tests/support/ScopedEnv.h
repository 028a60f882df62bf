/*
 * Keeps a log of each variable's earlier value and replays it backwards on destruction. The
 * environment belongs to the whole process, so a change is seen outside the scope's own code too.
 */
#pragma once
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "support/LogCapture.h"

namespace zr::test {

// Sets (or with nullopt, unsets) environment variables for one scope and puts
// the old values back afterwards.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    // Newest first, so a variable set twice ends at its first value: from 1, setting 2 and then 3
    // saves 1 and 2, and restores 2, then 1.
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
    // Copied before the change, since setenv may invalidate the pointer from getenv. nullopt keeps
    // "was not set" apart from "was empty".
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

}  // namespace zr::test
