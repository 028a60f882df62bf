#pragma once
// The stage template's root view, as the stage presenter sees it.
namespace zr {
class Transform;
}

namespace App::Game::View {

class IStageView {
 public:
  virtual ~IStageView() = default;

  virtual float FovScale() const = 0;
  // Where the player starts; null when the stage has no start marker.
  virtual zr::Transform* GetPlayerPositionTransform() = 0;
  virtual void DrawStart() = 0;
  virtual void PlayStart() = 0;
  virtual void CountDownStart() = 0;
  virtual void CountDownStop() = 0;
  virtual void Clear() = 0;
  virtual void GameOver() = 0;
  virtual void Rewind(float duration) = 0;
  virtual void DidRewind() = 0;
};

}  // namespace App::Game::View
