#pragma once
// The consent dialog: a template with a message, the developer's name and
// links, and an agree and a disagree button. ConsentDialogPresenter makes a
// copy, fills it in and waits for the player's answer; DialogLink opens a
// tapped link of the developer text in the system browser.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventSystem.h"

namespace zr {
class Button;
class ComponentRegistry;
class RichText;
class Text;
}  // namespace zr

namespace Quor::QuorL {

class IDialog {
 public:
  virtual ~IDialog() = default;
  virtual void SetText(const std::string& messageText, const std::string& developerText) = 0;
  // The player's answer once given (true = agreed).
  virtual std::optional<bool> Answer() const = 0;
};

class DefaultDialog final : public zr::Component, public IDialog {
  ZR_COMPONENT(DefaultDialog)

 public:
  // The captions a Japanese system gets instead of the template's.
  static constexpr const char* kJapaneseDisagree = "同意しない";
  static constexpr const char* kJapaneseAgree = "同意する";

  void SetText(const std::string& messageText, const std::string& developerText) override;
  std::optional<bool> Answer() const override;

  void OnClickAgree();
  void OnClickDisagree();

  void Fields(zr::FieldVisitor& f) override;

  zr::Ref<zr::Text> _messageText;
  zr::Ref<zr::Text> _developerText;
  zr::Ref<zr::Text> _disagreeText;
  zr::Ref<zr::Text> _agreeText;
  zr::Ref<zr::Button> _agreeButton;
  zr::Ref<zr::Button> _disagreeButton;

 protected:
  void Awake() override;

 private:
  bool _isSelected = false;
  bool _isAgree = false;
};

// On the developer text: a tap on a link opens its id as a URL.
class DialogLink final : public zr::Component, public zr::IPointerClickHandler {
  ZR_COMPONENT(DialogLink)

 public:
  void OnPointerClick(const zr::PointerEventData& e) override;
  // Opens the link under a screen point, if any; whether there was one.
  bool OpenLinkAt(zr::Vector2 screenPoint);
};

class ConsentDialogPresenter {
 public:
  explicit ConsentDialogPresenter(std::string dialogTemplate) : _dialogTemplate(std::move(dialogTemplate)) {}

  // Shows a copy of the dialog and waits, checking every 0.1 s, for the
  // answer, which goes to *answer; the copy is destroyed afterwards. A
  // template that can't be made, or a dialog that goes away unanswered,
  // answers false (no tracking), with a log line.
  zr::Routine ShowDialog(std::string text, std::string developerText, std::shared_ptr<bool> answer);

  // The dialog on screen, while one is.
  zr::SceneObject* current() const { return _current.get(); }

 private:
  std::string _dialogTemplate;
  zr::Ref<zr::SceneObject> _current;
};

void RegisterDialogComponents(zr::ComponentRegistry& registry);

}  // namespace Quor::QuorL
