/*
 * Collects path points from a component on the same object and offers them through several small
 * classes. The wrappers and route generators hold no points: they pass themselves to one of two
 * shared lookups, which ask the PathGenerator or BezierPath found there. If it is absent, the
 * lookup logs a warning and returns an empty list, so callers have to cope with a path of no
 * points.
 */
#include "game/util/PathSources.h"

#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/util/BezierPath.h"
#include "game/util/RouteGenerators.h"

namespace MardleLib::EditorUtils {

void PathGenerator::Fields(zr::FieldVisitor& f) {
  f("_PrefabPoint", _PrefabPoint);
  f("_Closed", _Closed);
}

std::vector<zr::Vector3> PathGenerator::GetPoints() const {
  std::vector<zr::Vector3> points;
  const zr::Transform& t = transform();
  points.reserve(static_cast<size_t>(t.childCount()) + 1);
  // Child order is path order, and positions are read afresh on each call, so moved children show
  // up in the next one.
  for (int i = 0; i < t.childCount(); ++i) points.push_back(t.GetChild(i)->position());
  // Closing repeats the first point at the end: 3 children give 4 points, hence the extra place
  // reserved above.
  if (_Closed && !points.empty()) points.push_back(points.front());
  return points;
}

zr::SceneObject* PathGenerator::AddPoint_FromEditor() {
  zr::SceneObject* point = nullptr;
  if (!_PrefabPoint.empty()) point = zr::Instantiate(_PrefabPoint.path, &transform());
  // Reached with no prefab set or when spawning gave nothing; only the second case is logged.
  if (!point) {
    if (!_PrefabPoint.empty())
      zr::Log::Warning("PathGenerator '" + sceneObject().name() + "': cannot spawn '" + _PrefabPoint.path +
                       "'; adding an empty point");
    point = zr::SceneObject::Create("Point", &transform());
  }
  point->SetName("Point");
  return point;
}

}  // namespace MardleLib::EditorUtils

namespace MardleLib {

std::vector<zr::Vector3> PathGeneratorPoints(const zr::Component& on) {
  if (auto* generator = on.GetComponent<EditorUtils::PathGenerator>()) return generator->GetPoints();
  zr::Log::Warning("'" + on.sceneObject().name() + "' has no PathGenerator; its path is empty");
  return {};
}

std::vector<zr::Vector3> BezierPathPoints(const zr::Component& on) {
  if (auto* path = on.GetComponent<BezierPath>()) return path->Vertices();
  zr::Log::Warning("'" + on.sceneObject().name() + "' has no BezierPath; its path is empty");
  return {};
}

std::vector<zr::Vector3> MardlePathGeneratorWrapper::GetPath() const { return PathGeneratorPoints(*this); }
std::vector<zr::Vector3> BezierPathWrapper::GetPath() const { return BezierPathPoints(*this); }

}  // namespace MardleLib

namespace App::Core::Service {

std::vector<zr::Vector3> RouteGenerator::GetPoints() const { return MardleLib::PathGeneratorPoints(*this); }
std::vector<zr::Vector3> BezierRouteGenerator::GetPoints() const {
  return MardleLib::BezierPathPoints(*this);
}

}  // namespace App::Core::Service
