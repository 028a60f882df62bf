/*
 * Gives each object an increasing id starting at 1 and clears its liveness flag on destruction.
 */
#include "engine/core/Object.h"

namespace zr {
namespace {
int g_nextInstanceId = 1;
}

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : _name(std::move(name)), _instanceId(g_nextInstanceId++), _life(std::make_shared<ObjectLife>()) {}

Object::~Object() { _life->alive = false; }

}  // namespace zr
