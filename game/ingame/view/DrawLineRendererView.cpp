/*
 * Keeps an engine line renderer in step with a drawn line. The materials are loaded once, in Awake
 * or in SetType if that comes first; SetType then picks one, takes over its width if usable and
 * tints the renderer's own copy. SetPoints feeds the positions and appends where it can.
 * AddObstacleDrawPoint passes points to the marker, which SetPoints and DrawEnd clear again.
 */
#include "game/ingame/view/DrawLineRendererView.h"

#include <array>
#include <cstring>
#include <span>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/data/PlayingDataManager.h"
#include "game/util/ColorHelper.h"

namespace App::Game::View {

namespace {
// Indexed by the line colour value: Pink, Green, Red.
constexpr std::array<std::string_view, 3> kLineColors = {"#FF49D2", "#15D400", "#FF0003"};

// The second remainder lifts negative values: with three entries, -1 becomes -1 + 3 = 2. A count
// of 0 gives -1, which SetType checks before it indexes.
int Wrap(int value, int count) { return count <= 0 ? -1 : ((value % count) + count) % count; }
}  // namespace

zr::Color DrawLineRendererView::LineColor(int lineColorType) {
  return MardleLib::Helper::ColorHelper::HexColor(
      kLineColors[static_cast<size_t>(Wrap(lineColorType, static_cast<int>(kLineColors.size())))]);
}

void DrawLineRendererView::Awake() {
  ObstacleLineMarker::HidePointer(_pointerObject);
  LoadMaterials();
}

void DrawLineRendererView::LoadMaterials() {
  if (_materialsLoaded) return;
  // Set before the loading starts, so a material that fails to load is not tried again on the next
  // SetType.
  _materialsLoaded = true;
  _loaded.clear();
  for (const auto& path : _Materials) {
    auto material = path.empty() ? nullptr : zr::Material::Load(path.path);
    if (!material) zr::Log::Warning("DrawLineRendererView: no line material \"" + path.path + "\"");
    // A failed load stays in the list as null, so the indices keep matching _Materials.
    _loaded.push_back(std::move(material));
  }
}

void DrawLineRendererView::SetType(Const::kDrawLineType lineType) {
  LoadMaterials();
  auto* renderer = _lineRenderer.get();
  if (!renderer) {
    zr::Log::Warning("DrawLineRendererView '" + sceneObject().name() + "': no line renderer");
    return;
  }
  const int i = Wrap(static_cast<int>(lineType), static_cast<int>(_loaded.size()));
  if (i < 0) {
    if (!_warnedNoMaterials) {
      _warnedNoMaterials = true;
      zr::Log::Warning("DrawLineRendererView '" + sceneObject().name() +
                       "': no line materials; keeping the renderer's own");
    }
    // Leaves before the tint too, so without any materials the line colour is not applied either.
    return;
  }
  // A null entry leaves the renderer's material and width as they are, while the tint below still
  // applies.
  if (const auto& skin = _loaded[static_cast<size_t>(i)]) {
    renderer->SetSharedMaterial(skin);
    if (skin->HasProperty("_LineWidth")) {
      const float width = skin->GetFloat("_LineWidth", renderer->startWidth());
      if (IsUsableLineWidth(width)) {
        renderer->SetWidth(width);
      } else if (!_warnedWidth) {
        _warnedWidth = true;
        zr::Log::Warning("DrawLineRendererView: line material \"" + _Materials[static_cast<size_t>(i)].path +
                         "\" has a _LineWidth of " + std::to_string(width) + "; keeping the line's width");
      }
    }
  }
  // The renderer's own copy: the tint must not reach the shared skin material.
  if (auto own = renderer->material())
    own->SetColor(LineColor(static_cast<int>(Core::Manager::PlayingDataManager::I().LineColorType())));
}

namespace {
// Bit for bit, as the line's own ribbon compares them.
bool SameBits(const zr::Vector3& a, const zr::Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

void DrawLineRendererView::SetPoints(const std::vector<zr::Vector3>& points) {
  // Comes before the renderer check, so the marker is cleared even when there is no line to
  // update.
  _marker.Clear(_pointerObject);
  auto* renderer = _lineRenderer.get();
  if (!renderer) return;
  const auto& shown = renderer->positions();
  const size_t count = shown.size();
  // With 5 points shown and 7 arriving, points 0 and 4 are compared and only the last two are
  // appended. The order of the tests matters: count > 0 keeps front() and back() off an empty
  // list, and the size test must pass before points[count - 1] is read.
  const bool grows = count > 0 && points.size() >= count && SameBits(points.front(), shown.front()) &&
                     SameBits(points[count - 1], shown.back());
  if (grows)
    renderer->AddPositions(std::span<const zr::Vector3>(points).subspan(count));
  else
    renderer->SetPositions(points);
}

void DrawLineRendererView::AddObstacleDrawPoint(const zr::Vector3& point) {
  _marker.Add(*this, _PrefabObstacleLineRenderer, _pointerObject, point);
}

void DrawLineRendererView::DrawEnd() { _marker.Clear(_pointerObject); }

// Destroys the whole scene object, not just this component.
void DrawLineRendererView::Dispose() { zr::Destroy(&sceneObject()); }

void DrawLineRendererView::SetLineRenderer(zr::LineRenderer* renderer) {
  _lineRenderer = zr::Ref<zr::LineRenderer>(renderer);
}

void DrawLineRendererView::Fields(zr::FieldVisitor& f) {
  f("_lineRenderer", _lineRenderer);
  f("_PrefabObstacleLineRenderer", _PrefabObstacleLineRenderer);
  f("_pointerObject", _pointerObject);
  f("_Materials", _Materials);
}

}  // namespace App::Game::View
