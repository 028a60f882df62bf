/*
 * Gives the rest of the game its ad unit ids and the attribution key. The ids come from an asset
 * that the first Config() call loads and the reader then keeps; the key is looked up in the app
 * settings on each call. The platform is also asked on each call and selects which of two fields
 * answers.
 */
#include "game/data/AppConfigReader.h"

#include "engine/core/Resources.h"
#include "engine/platform/Application.h"
#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "engine/state/StateContext.h"

namespace MardleLib::Config {

AppConfigReader& AppConfigReader::Instance() {
  // The state context makes and frees the reader through these two functions. The deleter gets a
  // void*, so the cast is needed for the destructor to run and release the loaded config.
  return zr::StateContext::Current().Get<AppConfigReader>([] { return new AppConfigReader(); },
                                                          [](void* r) { delete static_cast<AppConfigReader*>(r); });
}

const AppConfig& AppConfigReader::Config() {
  // The object is kept even when loading failed, so a bad asset is not tried again. It is not
  // replaced later, so the returned reference stays valid as long as the reader.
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
  // An id that the asset leaves out comes back as an empty string.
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

std::string AppConfigReader::TenjinApiKey() {
  std::string key = zr::Settings::Has(kTenjinApiKeySetting) ? zr::Settings::Get(kTenjinApiKeySetting) : "";
  if (key.empty()) {
    // The flag limits the message to one per reader, however often the key is asked for. The text
    // names the setting and its environment variable.
    if (!_mReportedNoTenjinKey)
      zr::Log::Always(zr::LogLevel::Info, std::string("AppConfigReader : no attribution API key (setting ") +
                                              kTenjinApiKeySetting + " or " +
                                              zr::Settings::EnvironmentName(kTenjinApiKeySetting) +
                                              "); attribution is off");
    _mReportedNoTenjinKey = true;
    return "";
  }
  // Masked even if the setting was defined without its secret mark.
  zr::Log::RegisterSecret(key);
  // The key is registered as a secret before it is handed out, so masking is in place before a
  // caller can log it.
  return key;
}

}  // namespace MardleLib::Config
