#pragma once
// What a line presenter drives on its line object. The mesh slots come with
// the line mesh later; this first version shows a polyline.
#include <vector>

#include "engine/math/Vector3.h"
#include "game/ingame/const/GameKinds.h"

namespace App::Game::View {

class IDrawLineView {
 public:
  virtual ~IDrawLineView() = default;
  virtual void SetType(Const::kDrawLineType lineType) = 0;
  virtual void SetPoints(const std::vector<zr::Vector3>& points) = 0;
  virtual void DrawEnd() = 0;
  // Destroys the line object.
  virtual void Dispose() = 0;
};

}  // namespace App::Game::View
