#pragma once
// The screens around the stages, as one component the stage flow talks to:
// it shows and hides them and relays each screen's outcome (next, retry,
// skip, coins won, ...) through its own delegate fields. Its one decision is
// which result screen a clear gets.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/data/SkinData.h"
#include "game/outgame/ResultData.h"
#include "game/util/MulticastDelegate.h"

namespace zr {
class Button;
class SceneObject;
}  // namespace zr

namespace App::Core {
class UILoadingModalController;
}

namespace App::Core::Controller {

class IUIClearScreen;
class INewSkinPopup;
class UIOfflineModalController;
class UIResultController;
class UITitleController;

class OutGameController final : public zr::Component {
  ZR_COMPONENT(OutGameController)

 public:
  using Delegate = MardleLib::MulticastDelegate<>;
  using DelegateWithInt = MardleLib::MulticastDelegate<int>;
  using DelegateWithBool = MardleLib::MulticastDelegate<bool>;
  using DelegateWithSkin = MardleLib::MulticastDelegate<const Const::SkinData&>;

  void AllHide();
  void TouchStart();
  void Title();
  void Play();
  void SetStageNo(int stageNo);
  // Release builds only: development builds never show the skip button.
  void ShowSkip();
  void HideSkip();
  // The roulette clear screen once the app has been installed for the
  // configured number of days (and the screen is in the scene); the plain
  // result screen otherwise.
  void Result(const Const::ResultData& resultData);
  void ShowBuySkin(const Const::SkinData& skinData, zr::SceneObject* skinObject);
  void ShowRewardSkin(const Const::SkinData& skinData, zr::SceneObject* skinObject,
                      std::function<void(bool)> callback);
  void Offline();
  void ShowLoading();
  void HideLoading();

  // Whole days since the install date (fractions dropped) at which a clear
  // gets the roulette screen with `daysRequired`.
  static bool UseRouletteScreen(long long wholeDaysSinceInstall, int daysRequired) {
    return wholeDaysSinceInstall >= daysRequired;
  }

  bool skipShown() const;
  UITitleController* titleController() const { return _titleController.get(); }
  UIResultController* resultController() const { return _resultController.get(); }
  UIOfflineModalController* offlineModal() const { return _offlineModal.get(); }
  IUIClearScreen* clearScreen() const { return _clearScreen; }

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<UITitleController> _titleController;
  // The object whose component is the clear screen (IUIClearScreen).
  zr::Ref<zr::SceneObject> _clearController;
  zr::Ref<UIResultController> _resultController;
  zr::Ref<zr::Button> _btnSkip;
  // The object whose component is the new-skin popup (INewSkinPopup).
  zr::Ref<zr::SceneObject> _newSkinGetController;
  zr::Ref<UIOfflineModalController> _offlineModal;
  zr::Ref<UILoadingModalController> _loadingModal;

  DelegateWithInt DelegateOnCoinMulti;
  Delegate DelegateOnNext;
  Delegate DelegateOnRetry;
  Delegate DelegateOnSkin;
  Delegate DelegateOnSkinExtra;
  DelegateWithSkin DelegateOnSelectedLockSkin;
  Delegate DelegateOnCloseOffline;
  Delegate DelegateOnSkip;
  DelegateWithBool DelegateOnCloseSkin;
  DelegateWithBool DelegateOnCloseSkinExtra;
  Delegate DelegateOnCloseShare;
  Delegate DelegateOnShownResult;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ConnectRelays();

  IUIClearScreen* _clearScreen = nullptr;
  INewSkinPopup* _newSkinPopup = nullptr;
  bool _relaysConnected = false;
};

}  // namespace App::Core::Controller
