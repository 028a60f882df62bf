#include "game/data/AppConfigReader.h"

#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/log/Log.h"
#include "engine/platform/Settings.h"

namespace MardleLib::Config {

AppConfigReader& AppConfigReader::Instance() {
  if (!_mInstance) _mInstance.reset(new AppConfigReader());
  return *_mInstance;
}

const AppConfig& AppConfigReader::Config() {
  if (!_mConfig) {
    auto config = std::make_unique<AppConfig>();
    // Failures are logged by the loader (file and path named); the defaults stay.
    zr::Resources::LoadAsset("AppConfig", *config);
    _mConfig = std::move(config);
  }
  return *_mConfig;
}

bool AppConfigReader::UseIosFields() {
  return zr::Application::platform() == zr::RuntimePlatform::IPhonePlayer;
}

std::string AppConfigReader::MaxBannerAdUnitId() {
  return UseIosFields() ? Config().MaxBannerAdUnitId_iOS : Config().MaxBannerAdUnitId_Android;
}
std::string AppConfigReader::MaxInterstitialAdUnitId() {
  return UseIosFields() ? Config().MaxInterstitialAdUnitId_iOS : Config().MaxInterstitialAdUnitId_Android;
}
std::string AppConfigReader::MaxRewardedAdUnitId() {
  return UseIosFields() ? Config().MaxRewardedAdUnitId_iOS : Config().MaxRewardedAdUnitId_Android;
}
std::string AppConfigReader::MaxRectangleAdUnitId() {
  return UseIosFields() ? Config().MaxRectangleAdUnitId_iOS : Config().MaxRectangleAdUnitId_Android;
}

std::string AppConfigReader::TenjinApiKey() const {
  if (!zr::Settings::Has(kTenjinApiKeySetting)) {
    zr::Debug::LogWarning(std::string("AppConfigReader : setting ") + kTenjinApiKeySetting +
                          " is not defined; attribution runs without a key");
    return "";
  }
  std::string key = zr::Settings::Get(kTenjinApiKeySetting);
  // Masked even if the setting was defined without its secret mark.
  zr::Log::RegisterSecret(key);
  return key;
}

void AppConfigReader::ResetForTests() {
  if (_mInstance) _mInstance->_mConfig.reset();
}

}  // namespace MardleLib::Config
