#include "game/outgame/clear/UICoinText.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/UserDataHelper.h"
#include "game/util/TextExtentions.h"

namespace App::Core::View {

void UICoinText::Awake() {
  _mText = zr::Ref<zr::RichText>(GetComponent<zr::RichText>());
  if (!_mText) return;
  _mText->SetText(std::to_string(Data::UserDataHelper::GetHasCoin()));
  zr::Ref<UICoinText> self(this);
  Disposables().Add(Manager::PlayingDataManager::I().OnChangeCoinDrawStatus().Subscribe(
      [self](Const::kCoinDrawStatus status) {
        if (!self || !self->_mText) return;
        zr::RichText& text = *self->_mText;
        // The pulse ends in None at once; acting on it would show the end
        // value for a frame before the count starts.
        if (status == Const::kCoinDrawStatus::None) return;
        const int balance = Data::UserDataHelper::GetHasCoin();
        if (status == Const::kCoinDrawStatus::UpdateWithAnimation && text.sceneObject().activeInHierarchy()) {
          MardleLib::Extensions::TextExtentions::NumberAnimation(text, kAnimationSeconds, balance, "", "");
        } else {
          text.SetText(std::to_string(balance));
        }
      }));
}

}  // namespace App::Core::View
