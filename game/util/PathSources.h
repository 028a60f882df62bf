#pragma once
// Where moving things get their paths from in stage content: marker objects
// under a generator, or a Bezier curve.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Vector3.h"

namespace MardleLib::EditorUtils {

// The path is its direct children, in child order (closed: back to the first).
class PathGenerator : public zr::Component {
  ZR_COMPONENT(PathGenerator)
 public:
  void Fields(zr::FieldVisitor& f) override;

  std::vector<zr::Vector3> GetPoints() const;
  bool Closed() const { return _Closed; }
  // Authoring: a copy of _PrefabPoint as a new last child named "Point".
  zr::SceneObject* AddPoint_FromEditor();

  zr::ResourcePath _PrefabPoint;
  bool _Closed = false;
};

}  // namespace MardleLib::EditorUtils

namespace MardleLib {

class AbstractPathProvider : public zr::Component {
 public:
  virtual std::vector<zr::Vector3> GetPath() const = 0;
};

// The points of the PathGenerator on the same object.
class MardlePathGeneratorWrapper : public AbstractPathProvider {
  ZR_COMPONENT(MardlePathGeneratorWrapper)
 public:
  std::vector<zr::Vector3> GetPath() const override;
};

// The sampled vertices of the BezierPath on the same object.
class BezierPathWrapper : public AbstractPathProvider {
  ZR_COMPONENT(BezierPathWrapper)
 public:
  std::vector<zr::Vector3> GetPath() const override;
};

// What both wrappers read; empty (with a log line) when the source is missing.
std::vector<zr::Vector3> PathGeneratorPoints(const zr::Component& on);
std::vector<zr::Vector3> BezierPathPoints(const zr::Component& on);

}  // namespace MardleLib
