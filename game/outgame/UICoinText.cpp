/*
 * Mirrors the stored coin balance into a text, once in Awake and then on redraw pulses. A pulse
 * says only how to redraw; the amount is read from UserDataHelper at that moment, so the new
 * balance has to be stored before the pulse is sent.
 */
#include "game/outgame/UICoinText.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/UserDataHelper.h"
#include "game/util/TextExtentions.h"

namespace App::Core::View {

void UICoinText::Awake() {
  _mText = zr::Ref<zr::Text>(GetComponent<zr::Text>());
  if (auto* text = _mText.get()) text->SetText(std::to_string(Data::UserDataHelper::GetHasCoin()));
  Manager::PlayingDataManager::I()
      .OnChangeCoinDrawStatus()
      .Subscribe([this](const Const::kCoinDrawStatus& status) {
        auto* text = _mText.get();
        if (!text) return;
        if (status == Const::kCoinDrawStatus::None) return;
        const int balance = Data::UserDataHelper::GetHasCoin();
        // An animated pulse for a hidden text falls through to the direct write below.
        if (status == Const::kCoinDrawStatus::UpdateWithAnimation && sceneObject().activeInHierarchy()) {
          Count(balance);
          return;
        }
        text->SetText(std::to_string(balance));
      })
      .AddTo(*this);
}

void UICoinText::Count(int to) {
  auto* text = _mText.get();
  if (!text) return;
  using MardleLib::Extensions::TextExtentions;
  // Overloads are chosen by static type, so this cast is what selects the RichText version, which
  // takes one more string.
  if (auto* rich = dynamic_cast<zr::RichText*>(text)) {
    TextExtentions::NumberAnimation(*rich, kCountSeconds, to, "", "");
  } else {
    TextExtentions::NumberAnimation(*text, kCountSeconds, to, "");
  }
}

}  // namespace App::Core::View
