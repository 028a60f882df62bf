#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/RemoteSettings.h"

namespace zr::services {

// The app setting that names where the per-user remote settings come from:
//   https://host/path/values.json   downloaded when Fetch() is called
//   /some/folder/values.json        read from the file when Fetch() is called
//   (empty)                         none: ready at once, every key unknown
// The document is one JSON object of text values, for example
//   {"config_name": "b"}
// Numbers and booleans are taken as their JSON text; other values are
// skipped with a log line.
inline constexpr std::string_view kRemoteSettingsSetting = "remote_settings";

// Our own remote-settings service. A source that cannot be read or does not
// hold such an object leaves the service not ready (with a log line), like a
// remote configuration that never arrives: callers fall back after their
// own wait.
class LocalRemoteSettings final : public IRemoteSettings {
 public:
  explicit LocalRemoteSettings(std::string source);
  ~LocalRemoteSettings() override;

  // The service for the current value of the "remote_settings" setting.
  static std::shared_ptr<LocalRemoteSettings> FromAppSettings();

  // A file is read at once. A download is advanced once per frame by a hook
  // on the current engine (or by calling Poll() when there is none).
  void Fetch() override;
  bool IsRemoteConfigsReady() const override;
  Observable<Unit> OnRemoteConfigsUpdated() override;
  void RaiseRemoteConfigsUpdated() override;
  std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) const override;

  // Advances a running download and takes its result when it has ended.
  void Poll();

  const std::string& source() const;
  // The load ended without values (unreadable, bad document, HTTP error).
  bool failed() const;

  // The values of such a document; nullopt (and the reason in *problem)
  // when it is not a JSON object.
  static std::optional<std::map<std::string, std::string>> ParseValues(std::string_view json,
                                                                       std::string* problem = nullptr);

 private:
  struct State;
  std::shared_ptr<State> _state;
};

}  // namespace zr::services
