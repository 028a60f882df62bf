#pragma once
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace zr {

class Scene;
class SceneObject;
class Template;
class Transform;
struct TemplateError;

// Live copies of templates (Template.h) and of live objects.
//
// A copy is built inside one lifecycle batch: every object, component, field
// value and reference exists before the first Awake, and Awake/OnEnable then
// run in hierarchy order. Without a parent the copy is a root of the active
// scene. Each call returns the copy's root, or null with the reason logged;
// a failed call leaves nothing behind.

SceneObject* Instantiate(const Template& t, Transform* parent = nullptr);
// Position and rotation in world space.
SceneObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
// The same, with the reason stored in *error too (tools and tests).
SceneObject* Instantiate(const Template& t, Transform* parent, TemplateError* error);

// Templates by resource path (Resources::LoadTemplate, cached).
SceneObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
SceneObject* Instantiate(std::string_view templatePath, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);

// A copy of a live object and everything below it, fields included.
// References inside the subtree point into the copy; references to objects
// outside it keep pointing at them. A component reference lands on the first
// component of its type on the target object. Without a parent the copy
// takes the original's world position and rotation; with one, its local
// pose. Fails when a component's type is not registered.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);

// Builds a scene template's roots into `scene` (a plain template gives one
// root). False, with nothing left in the scene, when it fails.
bool BuildScene(const Template& t, Scene& scene, TemplateError* error = nullptr);

}  // namespace zr
