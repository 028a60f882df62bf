/*
 * Keeps one nullable reactive bool in the singleton and asks it before each haptic call. Static
 * methods reach it through I(), and the feedback methods go through GetEnable, so a missing or
 * false switch ends them before HapticManager is called. Of the methods that change the switch,
 * Toggle also writes it to the user data; Setup and SetEnable change just the live value.
 */
#include "game/util/feedback/VibeHelper.h"

#include "engine/log/Trace.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/data/UserDataHelper.h"
#include "game/util/feedback/HapticManager.h"

namespace MardleLib::Helper {

using HapticPlugin::HapticManager;
using HapticPlugin::ImpactFeedback;
using HapticPlugin::NotificationFeedback;

VibeHelper::VibeHelper() = default;
// Defined here because the header only forward-declares ReactiveProperty, and unique_ptr needs the
// complete type to delete it.
VibeHelper::~VibeHelper() = default;

void VibeHelper::Setup(bool initialValue) {
  if (_mEnable)
    _mEnable->SetValue(initialValue);
  else
    _mEnable = std::make_unique<zr::ReactiveProperty<bool>>(initialValue);
}

zr::Observable<bool> VibeHelper::ObservableEnable() const {
  // A subscriber from before Setup gets an observable with no tie to the property made later.
  return _mEnable ? _mEnable->AsObservable() : zr::Observable<bool>();
}

bool VibeHelper::GetEnable() {
  const auto& enable = I()._mEnable;
  return enable && enable->Value();
}

void VibeHelper::SetEnable(bool flg) {
  if (auto& enable = I()._mEnable) enable->SetValue(flg);
}

void VibeHelper::Toggle() {
  auto& enable = I()._mEnable;
  if (!enable) return;
  enable->SetValue(!enable->Value());
  App::Core::Data::UserDataHelper::SetIsVibe(enable->Value());
}

void VibeHelper::Success() {
  if (GetEnable()) HapticManager::Notification(NotificationFeedback::Success);
}
void VibeHelper::Warning() {
  if (GetEnable()) HapticManager::Notification(NotificationFeedback::Warning);
}
void VibeHelper::Error() {
  if (GetEnable()) HapticManager::Notification(NotificationFeedback::Error);
}
void VibeHelper::Light() {
  if (GetEnable()) HapticManager::Impact(ImpactFeedback::Light);
}
void VibeHelper::Midium() {
  if (GetEnable()) HapticManager::Impact(ImpactFeedback::Midium);
}
void VibeHelper::Heavy() {
  if (GetEnable()) HapticManager::Impact(ImpactFeedback::Heavy);
}
void VibeHelper::Selection() {
  if (GetEnable()) HapticManager::Selection();
}

}  // namespace MardleLib::Helper
