#pragma once
// Routes for stage content, read from the same sources as the path providers.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace App::Core::Service {

class IRouteGenerator {
 public:
  virtual ~IRouteGenerator() = default;
  virtual std::vector<zr::Vector3> GetPoints() const = 0;
};

// The points of the PathGenerator on the same object.
class RouteGenerator : public zr::Component, public IRouteGenerator {
  ZR_COMPONENT(RouteGenerator)
 public:
  std::vector<zr::Vector3> GetPoints() const override;
};

// The sampled vertices of the BezierPath on the same object.
class BezierRouteGenerator : public zr::Component, public IRouteGenerator {
  ZR_COMPONENT(BezierRouteGenerator)
 public:
  std::vector<zr::Vector3> GetPoints() const override;
};

}  // namespace App::Core::Service
