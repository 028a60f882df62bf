/*
 * Runs the music source and the effect table behind one observable sound switch. Setup() has to
 * create the switch before anything can play. Toggle() flips and stores it, while starting or
 * stopping the music is left to callers and subscribers. Effects go from a kSe index to a loaded
 * clip and on to the effect player, with each outcome traced.
 */
#include "game/util/feedback/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Enum.h"
#include "engine/log/Trace.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/data/UserDataHelper.h"
#include "game/util/feedback/SEPlayer.h"

namespace MardleLib {
namespace {

void TraceSe(App::Core::Const::Define::kSe index, const char* result) {
  if (zr::Trace::enabled()) zr::Trace::Event("se", {{"name", zr::Enum::Name(index)}, {"result", result}});
}

void TraceBgm(const char* action) {
  if (zr::Trace::enabled()) zr::Trace::Event("bgm", {{"action", action}});
}

}  // namespace

// Defined here because the header only declares ReactiveProperty, and the unique_ptr needs the
// complete type to destroy it.
SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

void SoundManager::Fields(zr::FieldVisitor& f) {
  f("_mBgmSource", _mBgmSource);
  f("_mSeSource", _mSeSource);
  f("_mClipSoundEffects", _mClipSoundEffects);
  f("_sePlayer", _sePlayer);
}

void SoundManager::OnAwake() {
  // Empty paths still take a null slot, so the clips after them stay at their kSe index.
  _clips.clear();
  // A clip that fails to load is logged there and stays silent here.
  for (const auto& path : _mClipSoundEffects) _clips.push_back(path.empty() ? nullptr : zr::AudioClip::Load(path.path));
}

void SoundManager::SetBgmSource(zr::AudioSource* source) { _mBgmSource = zr::Ref<zr::AudioSource>(source); }
void SoundManager::SetSePlayer(SEPlayer* player) { _sePlayer = zr::Ref<SEPlayer>(player); }

void SoundManager::Setup(bool initialValue) {
  // An existing switch is set, not replaced, so its subscribers stay connected.
  if (_mEnable)
    _mEnable->SetValue(initialValue);
  else
    _mEnable = std::make_unique<zr::ReactiveProperty<bool>>(initialValue);
  if (auto* player = _sePlayer.get()) player->Setup();
}

zr::Observable<bool> SoundManager::ObservableEnable() const {
  // A stream taken before Setup is not tied to the later switch, so such a subscriber has to
  // subscribe again.
  return _mEnable ? _mEnable->AsObservable() : zr::Observable<bool>();
}

bool SoundManager::Enabled() const { return _mEnable && _mEnable->Value(); }

bool SoundManager::GetEnable() {
  auto* self = I();
  return self && self->_mEnable && self->_mEnable->Value();
}

void SoundManager::SetEnable(bool flg) {
  // Changes the running switch only; unlike Toggle(), it does not write the stored setting itself.
  if (auto* self = I(); self && self->_mEnable) self->_mEnable->SetValue(flg);
}

void SoundManager::Toggle() {
  auto* self = I();
  if (!self || !self->_mEnable) return;
  self->_mEnable->SetValue(!self->_mEnable->Value());
  App::Core::Data::UserDataHelper::SetIsSound(self->_mEnable->Value());
}

void SoundManager::PlayBgm() {
  auto* bgm = _mBgmSource.get();
  if (!bgm) return;
  if (!Enabled()) {
    StopBgm();
    return;
  }
  if (bgm->isPlaying()) return;
  bgm->Play();
  TraceBgm("play");
}

void SoundManager::StopBgm() {
  auto* bgm = _mBgmSource.get();
  if (!bgm) return;
  // Read before Stop(), so that only a stop that really ended the music is traced.
  const bool wasPlaying = bgm->isPlaying();
  bgm->Stop();
  if (wasPlaying) TraceBgm("stop");
}

bool SoundManager::IsPlayingBgm() const {
  auto* bgm = _mBgmSource.get();
  return bgm && bgm->isPlaying();
}

void SoundManager::SetBgmSpeed(float speed) {
  if (auto* bgm = _mBgmSource.get()) bgm->SetPitch(speed);
}

void SoundManager::AddBgmSpeed(float addSpeed, float maxSpeed) {
  // A pitch of 1.0 plus 0.5 with a maximum of 1.25 gives 1.25; a pitch already above the maximum
  // is pulled down to it.
  if (auto* bgm = _mBgmSource.get()) bgm->SetPitch(std::min(bgm->pitch() + addSpeed, maxSpeed));
}

void SoundManager::PlaySe(App::Core::Const::Define::kSe index) {
  if (!Enabled()) return TraceSe(index, "off");
  const int i = static_cast<int>(index);
  // A negative index is as far outside the table as one past its end.
  if (_clips.empty() || i < 0 || i >= static_cast<int>(_clips.size())) return TraceSe(index, "no clip");
  const auto& clip = _clips[static_cast<size_t>(i)];
  // The slot exists but holds no clip, from an empty path or a failed load.
  if (!clip) return TraceSe(index, "no clip");
  auto* player = _sePlayer.get();
  if (!player) return TraceSe(index, "no player");
  // Must be asked before PlaySE(), which enters the name itself and would make each effect look
  // suppressed. The block goes by clip name, so two indices whose clips share a name block each
  // other.
  const bool blocked = player->IsBlocked(clip->name());
  player->PlaySE(clip->name(), clip);
  TraceSe(index, blocked ? "suppressed" : "played");
}

}  // namespace MardleLib
