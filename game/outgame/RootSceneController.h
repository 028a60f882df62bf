#pragma once
// The root scene's controller: boot, one step after the other, each waiting
// for the one before. Display set-up; the remote settings (at most 5 s);
// analytics and the install date; the configuration sheet (at most 5 s); the
// stage list into the cache (at most 5 s); ads with their pacing; the
// starting stage; then the main scene. A step that fails falls back (cache,
// built-in data, defaults) and boot goes on. --trace shows each step as a
// "boot" event with its outcome and how long it took.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/data/DateTimeExtensions.h"

namespace zr {
class ComponentRegistry;
}

namespace App::Core::Controller {

class RootSceneController final : public zr::Component {
  ZR_COMPONENT(RootSceneController)

 public:
  static constexpr int kTargetFrameRate = 60;
  static constexpr float kRenderScale = 0.8f;
  // The install date of players from before install dates were stored.
  static MardleLib::DateTime DefaultInstallDate() { return MardleLib::DateTime::Make(2021, 4, 1); }

  // The rendering size for a native size: each side times 0.8, truncated.
  static int ScaledSide(int native) { return static_cast<int>(static_cast<float>(native) * kRenderScale); }

  // The step that runs now ("display", "remote_settings", ..., "done").
  std::string_view step() const { return _step; }

 protected:
  void Start() override;

 private:
  void SetupDisplay();
  void FetchRemoteSettings();
  void DidFetchRemoteSettings();
  void SetupAnalytics();
  void RequestConfigData();
  void RequestStageData();
  void DidLoadRequestStageData();

  void Begin(std::string_view step);
  void End(std::string_view outcome);

  std::string _step;
  double _stepStart = 0;
  double _bootStart = 0;
};

}  // namespace App::Core::Controller
