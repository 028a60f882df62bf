#pragma once
// The vibration switch and the game's way to vibrate. The switch is an
// observable value seeded from the store at game start (Setup) and written back
// when the player toggles it; until Setup it reads off and nothing vibrates.
#include <memory>

#include "engine/rx/Observable.h"
#include "game/util/Singleton.h"

namespace zr {
template <class T>
class ReactiveProperty;
}

namespace MardleLib::Helper {

class VibeHelper : public MardleLib::Singleton<VibeHelper> {
 public:
  // Creates the switch with `initialValue`; a second call only sets it, so
  // whoever watches the switch keeps watching.
  void Setup(bool initialValue);
  bool isSetUp() const { return _mEnable != nullptr; }

  // The switch: the current value at once, then each change. Never emits before Setup.
  zr::Observable<bool> ObservableEnable() const;
  static bool GetEnable();        // false before Setup
  static void SetEnable(bool flg);  // ignored before Setup
  // Inverts the switch and stores it as the vibration setting (ignored before Setup).
  static void Toggle();

  // Feedback, each only while the switch is on.
  void Success();
  void Warning();
  void Error();
  void Light();
  void Midium();
  void Heavy();
  void Selection();

 private:
  friend class MardleLib::Singleton<VibeHelper>;
  VibeHelper();
  ~VibeHelper();

  std::unique_ptr<zr::ReactiveProperty<bool>> _mEnable;
};

}  // namespace MardleLib::Helper
