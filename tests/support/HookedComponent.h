#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace zr::test {

// A component whose callbacks write "<id>.<callback>" to one shared log and
// then run whatever the test gives them, so a test can change the hierarchy
// while the engine is walking it. Fixtures clear the log in SetUp.
class Hooked : public Component {
 public:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  static long Count(const std::string& call) { return std::count(Log().begin(), Log().end(), call); }

  std::string id = "h";
  std::function<void(Hooked&)> onAwake, onEnable, onDisable, onDestroy;
  int updates = 0;

 protected:
  void Awake() override { Run("Awake", onAwake); }
  void OnEnable() override { Run("OnEnable", onEnable); }
  void Update() override { ++updates; }
  void OnDisable() override { Run("OnDisable", onDisable); }
  void OnDestroy() override { Run("OnDestroy", onDestroy); }

 private:
  void Run(const char* what, std::function<void(Hooked&)>& fn) {
    Log().push_back(id + "." + what);
    if (fn) fn(*this);
  }
};

}  // namespace zr::test
