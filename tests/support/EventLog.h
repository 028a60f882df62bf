#pragma once

#include <functional>
#include <sstream>
#include <string>

#include "engine/rx/Unit.h"

// Collects "what was called, with what" as one readable line, so a test can compare a whole
// delivery order at once: "a1 b1 a2 C".
class EventLog {
 public:
  void Add(const std::string& entry) { _text += (_text.empty() ? "" : " ") + entry; }
  const std::string& text() const { return _text; }
  void Reset() { _text.clear(); }

  template <class T>
  std::function<void(const T&)> Next(std::string prefix = "") {
    return [this, prefix](const T& value) { Add(prefix + Format(value)); };
  }
  std::function<void()> Completed(std::string prefix = "") {
    return [this, prefix] { Add(prefix + "C"); };
  }

 private:
  template <class T>
  static std::string Format(const T& value) {
    if constexpr (std::is_same_v<T, zr::Unit>) {
      return "!";
    } else {
      std::ostringstream out;
      out << value;
      return out.str();
    }
  }

  std::string _text;
};
