#include "game/outgame/UICoinText.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Text.h"
#include "game/data/PlayingDataManager.h"
#include "game/data/UserDataHelper.h"

namespace App::Core::View {

namespace {

// The whole number a text shows, 0 when it shows none.
int ShownNumber(const std::string& text) {
  int value = 0;
  const auto* begin = text.data();
  std::from_chars(begin, begin + text.size(), value);
  return value;
}

}  // namespace

void UICoinText::Awake() {
  _mText = zr::Ref<zr::Text>(GetComponent<zr::Text>());
  if (auto* text = _mText.get()) text->SetText(std::to_string(Data::UserDataHelper::GetHasCoin()));
  Manager::PlayingDataManager::I()
      .OnChangeCoinDrawStatus()
      .Subscribe([this](const Const::kCoinDrawStatus& status) {
        auto* text = _mText.get();
        if (!text) return;
        const int balance = Data::UserDataHelper::GetHasCoin();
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
  _count.Kill();
  const int from = ShownNumber(text->text());
  zr::Ref<zr::Text> target = _mText;
  _count = zr::Tweens::Virtual::Float(static_cast<float>(from), static_cast<float>(to), kCountSeconds,
                                      [target](float v) {
                                        if (auto* t = target.get())
                                          t->SetText(std::to_string(static_cast<int>(std::lround(v))));
                                      })
               .SetTarget(&text->sceneObject());
}

void UICoinText::OnDestroy() { _count.Kill(); }

}  // namespace App::Core::View
