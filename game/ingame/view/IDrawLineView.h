#pragma once
// What a line presenter drives on its line object. A template carries one of
// two views: the ribbon mesh (DrawLineView) or the skinned polyline
// (DrawLineRendererView); the presenter asks UseMesh which one it feeds.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/ingame/const/GameKinds.h"

namespace zr {
class Mesh;
}

namespace App::Game::View {

class IDrawLineView {
 public:
  virtual ~IDrawLineView() = default;
  // True: the view shows the mesh given to SetMesh; false: the points given to SetPoints.
  virtual bool UseMesh() const = 0;
  // The line skin (wraps around the view's skins).
  virtual void SetType(Const::kDrawLineType lineType) = 0;
  // The line's mesh after an accepted point. The presenter may hand the same
  // mesh object every time, grown in place.
  virtual void SetMesh(const std::shared_ptr<zr::Mesh>& mesh) = 0;
  virtual void SetPoints(const std::vector<zr::Vector3>& points) = 0;
  // The finger is over an obstacle: mark the blocked stretch up to `point`
  // (the first call marks the entry point).
  virtual void AddObstacleDrawPoint(const zr::Vector3& point) = 0;
  // Drawing finished: the blocked-stretch marker goes.
  virtual void DrawEnd() = 0;
  // Destroys the line object.
  virtual void Dispose() = 0;
};

}  // namespace App::Game::View
