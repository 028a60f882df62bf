#pragma once
// The game's sound: one looping music source and a table of sound effects
// indexed by Define::kSe, behind the player's sound switch. The switch is an
// observable value seeded from the store at game start (Setup) and written
// back when the player toggles it; until Setup it reads off and nothing plays.
//
// Template fields: "_mBgmSource" (the music's AudioSource, may be absent),
// "_mSeSource" (kept for content, unused), "_mClipSoundEffects" (clip resource
// paths in kSe order), "_sePlayer" (the SEPlayer).
#include <memory>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/rx/Observable.h"
#include "game/util/DefineSe.h"
#include "game/util/SingletonComponent.h"

namespace zr {
class AudioClip;
class AudioSource;
template <class T>
class ReactiveProperty;
}  // namespace zr

namespace MardleLib {

class SEPlayer;

class SoundManager : public SingletonComponent<SoundManager> {
  ZR_COMPONENT(SoundManager)

  SoundManager();
  ~SoundManager() override;

  using SingletonComponent<SoundManager>::Setup;
  // Creates the switch with `initialValue` (a second call only sets it) and
  // sets up the effect player.
  void Setup(bool initialValue);

  // The switch: the current value at once, then each change. Never emits before Setup.
  zr::Observable<bool> ObservableEnable() const;
  static bool GetEnable();          // false before Setup or without a manager
  static void SetEnable(bool flg);  // ignored before Setup
  // Inverts the switch and stores it as the sound setting (ignored before Setup).
  static void Toggle();

  // Starts the music unless it plays already; with sound off it stops it.
  void PlayBgm();
  void StopBgm();
  bool IsPlayingBgm() const;
  void SetBgmSpeed(float speed);                     // the music's pitch
  void AddBgmSpeed(float addSpeed, float maxSpeed);  // pitch + addSpeed, at most maxSpeed

  // Plays effect `index` once (see SEPlayer) while sound is on and the table has a clip there.
  void PlaySe(App::Core::Const::Define::kSe index);

  // The loaded table, in kSe order (null where a clip failed to load).
  const std::vector<std::shared_ptr<const zr::AudioClip>>& clips() const { return _clips; }
  zr::AudioSource* BgmSource() const { return _mBgmSource.get(); }
  SEPlayer* SePlayer() const { return _sePlayer.get(); }

  // What a template sets, for managers built in code.
  void SetClipSoundEffects(std::vector<std::shared_ptr<const zr::AudioClip>> clips) { _clips = std::move(clips); }
  void SetBgmSource(zr::AudioSource* source);
  void SetSePlayer(SEPlayer* player);

  void Fields(zr::FieldVisitor& f) override;

 protected:
  void OnAwake() override;

 private:
  bool Enabled() const;

  zr::Ref<zr::AudioSource> _mBgmSource;
  zr::Ref<zr::AudioSource> _mSeSource;
  std::vector<zr::ResourcePath> _mClipSoundEffects;
  zr::Ref<SEPlayer> _sePlayer;
  std::unique_ptr<zr::ReactiveProperty<bool>> _mEnable;

  std::vector<std::shared_ptr<const zr::AudioClip>> _clips;
};

}  // namespace MardleLib
