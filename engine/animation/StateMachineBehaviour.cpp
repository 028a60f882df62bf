/*
 * Keeps one process-wide map from names to factories; Create looks a name up and calls its factory
 * for a new object.
 */
#include "engine/animation/StateMachineBehaviour.h"

namespace zr {

StateMachineBehaviours& StateMachineBehaviours::Instance() {
  static StateMachineBehaviours instance;
  return instance;
}

void StateMachineBehaviours::Add(std::string name, Factory factory) {
  _factories[std::move(name)] = std::move(factory);
}

bool StateMachineBehaviours::Has(std::string_view name) const {
  return _factories.find(name) != _factories.end();
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviours::Create(std::string_view name) const {
  auto it = _factories.find(name);
  // An empty factory gives null too, because calling an empty std::function would throw.
  return it == _factories.end() || !it->second ? nullptr : it->second();
}

}  // namespace zr
