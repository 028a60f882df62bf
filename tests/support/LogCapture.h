#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace zr::test {

// Collects everything the log writes during its lifetime, then restores the
// log (off, stderr). With enable, development logging is on meanwhile.
class LogCapture {
 public:
  explicit LogCapture(bool enable = false) {
    if (enable) Log::SetEnabled(true);
    Log::SetSink([this](LogLevel level, std::string_view message) { lines.emplace_back(level, std::string(message)); });
  }
  ~LogCapture() { Log::ResetForTests(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The messages, of one level or of all.
  std::vector<std::string> Messages(std::optional<LogLevel> level = std::nullopt) const {
    std::vector<std::string> out;
    for (const auto& [l, m] : lines)
      if (!level || l == *level) out.push_back(m);
    return out;
  }

  std::string Text() const {
    std::string all;
    for (const auto& line : lines) all += line.second + "\n";
    return all;
  }

  std::vector<std::pair<LogLevel, std::string>> lines;
};

}  // namespace zr::test
