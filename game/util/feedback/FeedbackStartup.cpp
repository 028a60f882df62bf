/*
 * Brings up sound and vibration from the stored settings, each guarded so that a repeated call
 * does not reset its switch.
 */
#include "game/util/feedback/FeedbackStartup.h"

#include "engine/core/Instantiate.h"
#include "engine/log/Log.h"
#include "game/data/UserDataHelper.h"
#include "game/util/feedback/SoundManager.h"
#include "game/util/feedback/VibeHelper.h"

namespace MardleLib {
namespace {

constexpr const char* kSoundManagerTemplate = "Sound/SoundManager";

}  // namespace

void StartFeedback() {
  using App::Core::Data::UserDataHelper;
  if (!SoundManager::I()) {
    zr::Instantiate(kSoundManagerTemplate);  // a failure is logged there: the game plays silently
    if (auto* sound = SoundManager::I()) {
      // Setup has to come first: until then the switch reads off, and PlayBgm would stop the music
      // instead of starting it.
      sound->Setup(UserDataHelper::IsSound());
      sound->PlayBgm();
    }
  }
  auto& vibe = Helper::VibeHelper::I();
  if (!vibe.isSetUp()) vibe.Setup(UserDataHelper::IsVibe());
}

}  // namespace MardleLib
