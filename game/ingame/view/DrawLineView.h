#pragma once
// Shows a drawn line as the ribbon mesh the line presenter builds, on a
// "Mesh" child made at creation, with the blocked-stretch marker while the
// finger is over an obstacle. Skins do not apply to the ribbon.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/ingame/view/IDrawLineView.h"
#include "game/ingame/view/ObstacleLineMarker.h"

namespace zr {
class MeshFilter;
class SceneObject;
}  // namespace zr

namespace App::Game::View {

class DrawLineView : public zr::Component, public IDrawLineView {
  ZR_COMPONENT(DrawLineView)
 public:
  bool UseMesh() const override { return true; }
  void SetType(Const::kDrawLineType) override {}
  void SetMesh(const std::shared_ptr<zr::Mesh>& mesh) override;
  void SetPoints(const std::vector<zr::Vector3>&) override {}
  void AddObstacleDrawPoint(const zr::Vector3& point) override;
  void DrawEnd() override;
  void Dispose() override;

  zr::MeshFilter* meshFilter() const { return _meshFilter.get(); }
  const ObstacleLineMarker& marker() const { return _marker; }

  void Fields(zr::FieldVisitor& f) override;

 protected:
  void Awake() override;

 private:
  zr::ResourcePath _LineMaterial;
  zr::ResourcePath _PrefabObstacleLineRenderer;
  zr::Ref<zr::SceneObject> _pointerObject;
  zr::Ref<zr::MeshFilter> _meshFilter;  // made in Awake, on the "Mesh" child
  ObstacleLineMarker _marker;           // obstacle mode and the spawned marker line
};

}  // namespace App::Game::View
