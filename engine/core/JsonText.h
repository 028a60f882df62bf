#pragma once
// Reading JSON text as the engine's files are read: comments allowed, and a
// parse error told without nlohmann's "[json.exception.parse_error.101] " tag.
// Included only by .cpp files (it brings in nlohmann).
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace zr {

// The parser's message, without its exception tag.
inline std::string JsonErrorMessage(const std::exception& e) {
  std::string why = e.what();
  if (auto close = why.find("] "); why.starts_with("[json.exception") && close != std::string::npos)
    why = why.substr(close + 2);
  return why;
}

// JSON with comments, as templates allow. False with the parser's reason.
inline bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& why) {
  try {
    out = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    return true;
  } catch (const std::exception& e) {
    why = JsonErrorMessage(e);
    return false;
  }
}

}  // namespace zr
