#pragma once
// The behaviour of one handle skin's body: effects that run while riding.

namespace App::Game::View {

class IHandleBodyView {
 public:
  virtual ~IHandleBodyView() = default;
  virtual void PlayStart() = 0;
  virtual void Rewind(float duration) = 0;
};

}  // namespace App::Game::View
