/*
 * Shows a ribbon mesh supplied from outside on a child object. Awake builds that child with its
 * renderer and mesh filter, and has to run before SetMesh can show anything. The obstacle marker
 * is fed by AddObstacleDrawPoint and cleared by SetMesh and DrawEnd.
 */
#include "game/ingame/view/DrawLineView.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace App::Game::View {

void DrawLineView::Awake() {
  auto* child = zr::SceneObject::Create("Mesh", &transform());
  auto* renderer = child->AddComponent<zr::MeshRenderer>();
  // A flat ribbon on the drawing surface: shadows would only flicker on it.
  renderer->SetCastShadows(false);
  renderer->SetReceiveShadows(false);
  std::shared_ptr<zr::Material> material =
      _LineMaterial.empty() ? nullptr : zr::Material::Load(_LineMaterial.path);
  // Covers both an empty path and a failed load.
  if (!material) {
    zr::Log::Warning("DrawLineView '" + sceneObject().name() + "': no line material \"" + _LineMaterial.path +
                     "\"; drawing the ribbon plain");
    material = zr::Material::Default("Unlit");
  }
  renderer->SetSharedMaterial(std::move(material));
  // Kept so that SetMesh can swap meshes later; until this is set, SetMesh drops the mesh it is
  // given.
  _meshFilter = zr::Ref<zr::MeshFilter>(child->AddComponent<zr::MeshFilter>());
  ObstacleLineMarker::HidePointer(_pointerObject);
}

void DrawLineView::SetMesh(const std::shared_ptr<zr::Mesh>& mesh) {
  // A new mesh clears the marker even when there is no mesh filter to receive it.
  _marker.Clear(_pointerObject);
  if (auto* filter = _meshFilter.get()) filter->SetSharedMesh(mesh);
}

void DrawLineView::AddObstacleDrawPoint(const zr::Vector3& point) {
  _marker.Add(*this, _PrefabObstacleLineRenderer, _pointerObject, point);
}

void DrawLineView::DrawEnd() { _marker.Clear(_pointerObject); }

void DrawLineView::Dispose() { zr::Destroy(&sceneObject()); }

void DrawLineView::Fields(zr::FieldVisitor& f) {
  f("_LineMaterial", _LineMaterial);
  f("_PrefabObstacleLineRenderer", _PrefabObstacleLineRenderer);
  f("_pointerObject", _pointerObject);
}

}  // namespace App::Game::View
