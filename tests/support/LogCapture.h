#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace zr::test {

// Collects everything the log of the current state writes during its
// lifetime, then puts the switch back and the output on stderr. With enable,
// development logging is on meanwhile.
class LogCapture {
 public:
  explicit LogCapture(bool enable = false) : _wasEnabled(Log::enabled()) {
    if (enable) Log::SetEnabled(true);
    Log::SetSink([this](LogLevel level, std::string_view message) { lines.emplace_back(level, std::string(message)); });
  }
  ~LogCapture() {
    Log::SetSink(nullptr);
    Log::SetEnabled(_wasEnabled);
  }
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

 private:
  bool _wasEnabled;
};

}  // namespace zr::test
