#pragma once
// Reading the tools' command-line values.
#include <string>

namespace ziprail::tools {

// A whole decimal integer within [low, high]; false (and `out` untouched) otherwise.
inline bool ParseInt(const std::string& text, int low, int high, int& out) {
  try {
    size_t used = 0;
    const long value = std::stol(text, &used);
    if (used != text.size() || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace ziprail::tools
