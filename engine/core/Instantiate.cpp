/*
 * Turns a TemplateModel, a flat list of object and component definitions, into live scene objects.
 * The Instantiate overloads start from a template, a resource path or a live object, and all end
 * in detail::BuildModel. That creates the objects and components first and only then writes fields
 * through FieldApplier, because a reference is stored as an index into the finished object list.
 * Failures travel back as a TemplateError, which Report or BuildScene logs.
 */
#include "engine/core/Instantiate.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateModel.h"
#include "engine/core/detail/EngineInternals.h"
#include "engine/log/Log.h"

namespace zr {
namespace {

// Writes a compiled FieldList into a live component. Lists are in the order
// Fields() visits, so each visit normally takes the next entry.
class FieldApplier final : public ValueFieldVisitor<FieldApplier> {
 public:
  // Every plain value (see ValueFieldVisitor).
  template <class T>
  void VisitValue(std::string_view name, T& v) {
    Put(name, v);
  }

  FieldApplier(const std::vector<SceneObject*>& objects, TemplateError& error)
      : _objects(objects), _error(error) {}

  // Runs one patch over the component. The frames start afresh each time, but _failed is not
  // reset, so an applier that has failed stays failed.
  bool Apply(Component& component, const FieldPatch& patch) {
    _refBase = patch.refBase;
    _component = &component;
    _frames.clear();
    _frames.push_back(Frame{patch.fields.get(), 0, false});
    component.Fields(*this);
    return !_failed;
  }


  void VisitEnum(std::string_view n, const EnumInfo&, int64_t& value) override {
    if (auto* e = Take<EnumValue>(n)) value = e->value;
  }

  void VisitRef(std::string_view n, RefSlot& ref) override {
    const RefValue* r = Take<RefValue>(n);
    if (!r || _failed) return;
    SceneObject* target = nullptr;
    // An index of zero or more names an object of this build, shifted by the patch's base: index 2
    // with refBase 5 picks _objects[7]. A negative index means the external object instead.
    if (r->index >= 0) {
      size_t i = static_cast<size_t>(r->index + _refBase);
      target = i < _objects.size() ? _objects[i] : nullptr;
    } else {
      target = r->external.get();
    }
    if (ref.Assign(target)) return;
    _failed = true;
    std::string what =
        "\"" + (r->path.empty() ? target->name() : r->path) + "\" has no " + std::string(ref.TypeName());
    if (r->file.empty())
      _error = TemplateError{
          "copy of \"" + _objects.front()->name() + "\"",
          _component->sceneObject().name() + "/" + std::string(_component->TypeName()) + "/" + std::string(n),
          what, ""};
    else
      _error = TemplateError{r->file, r->pointer, what, ""};
  }

  void VisitArray(std::string_view n, ArrayAccess& array) override {
    const ArrayValue* a = Take<ArrayValue>(n);
    if (!a) return;
    // A written list replaces the whole vector: its elements start from
    // their type's defaults, not from whatever the vector held before.
    array.Resize(0);
    array.Resize(a->items.size());
    // Elements are matched by position, so this frame hands out one entry per visit whatever its
    // name. A failed reference ends the loop early.
    _frames.push_back(Frame{&a->items, 0, true});
    for (size_t i = 0; i < a->items.size() && !_failed; ++i) array.VisitElement(*this, i);
    _frames.pop_back();
  }

  void VisitStruct(std::string_view n, StructAccess& fields) override {
    const StructValue* s = Take<StructValue>(n);
    if (!s) return;
    _frames.push_back(Frame{&s->fields, 0, false});
    fields.VisitFields(*this);
    _frames.pop_back();
  }

 private:
  struct Frame {
    const FieldList* list;
    size_t cursor;
    bool array;
  };

  // Finds the entry for the visited field in the innermost frame. Null means there is no such
  // entry or it holds another type, and callers then leave the field alone. With entries a and c,
  // a visit to b leaves the cursor at 1, so c is still found next.
  template <class T>
  const T* Take(std::string_view name) {
    Frame& f = _frames.back();
    const FieldList& l = *f.list;
    const FieldEntry* e = nullptr;
    if (f.array) {
      if (f.cursor < l.size()) e = &l[f.cursor++];
    } else {
      // Usually the next entry; a search covers Fields() that visit in a
      // different order from one call to the next.
      for (size_t i = f.cursor; i < l.size(); ++i)
        if (l[i].name == name) {
          e = &l[i];
          f.cursor = i + 1;
          break;
        }
    }
    return e ? std::get_if<T>(&e->value) : nullptr;
  }

  template <class T>
  void Put(std::string_view name, T& v) {
    if (const T* value = Take<T>(name)) v = *value;
  }

  const std::vector<SceneObject*>& _objects;
  TemplateError& _error;
  Component* _component = nullptr;
  int _refBase = 0;
  bool _failed = false;
  std::vector<Frame> _frames;
};

// Refuses scenes because the caller wants a single root. A plain model with no objects fails in
// BuildModel, so roots.front() is valid on success.
SceneObject* FirstRoot(const TemplateModel& m, Transform* parent, const Vector3* position,
                       const Quaternion* rotation, TemplateError& error) {
  if (m.scene) {
    error = TemplateError{m.file, "", "is a scene; load it with SceneManager::LoadScene", ""};
    return nullptr;
  }
  std::vector<SceneObject*> roots;
  if (!detail::BuildModel(m, parent, nullptr, roots, error, position, rotation)) return nullptr;
  return roots.front();
}

SceneObject* Report(SceneObject* result, TemplateError& error, TemplateError* out) {
  if (!result) Log::Always(LogLevel::Error, error.ToString());
  if (out) *out = std::move(error);
  return result;
}

}  // namespace

namespace detail {

// Needs m.objects ordered parents first, and component ranges that follow object order without
// gaps, so that components[c] matches m.components[c]. When position is given, rotation must be
// too. A parent takes precedence over scene. On failure roots is left empty.
bool BuildModel(const TemplateModel& m, Transform* parent, Scene* scene, std::vector<SceneObject*>& roots,
                TemplateError& error, const Vector3* position, const Quaternion* rotation) {
  roots.clear();
  Engine* engine = Engine::TryCurrent();
  if (!engine) {
    error = TemplateError{m.file, "", "there is no engine to build into", ""};
    return false;
  }
  if (m.objects.empty()) {
    if (m.scene) return true;  // an empty scene is a fine scene
    error = TemplateError{m.file, "", "has no objects", ""};
    return false;
  }
  // From here on every path must reach EndLifecycleBatch, so the loops below break instead of
  // returning.
  EngineInternals::BeginLifecycleBatch(*engine);
  std::vector<SceneObject*> objects;
  objects.reserve(m.objects.size());
  std::vector<Component*> components;
  components.reserve(m.components.size());

  bool ok = true;
  for (const ObjectDef& d : m.objects) {
    SceneObject* o;
    if (d.parent >= 0) {
      o = SceneObject::Create(d.name, &objects[static_cast<size_t>(d.parent)]->transform());
    } else {
      if (parent)
        o = SceneObject::Create(d.name, parent);
      else if (scene)
        o = SceneObject::CreateIn(*scene, d.name);
      else
        o = SceneObject::Create(d.name);
      roots.push_back(o);
    }
    objects.push_back(o);
    if (d.tag != o->tag()) o->SetTag(d.tag);
    o->SetLayer(d.layer);
    Transform& t = o->transform();
    t.SetLocalPositionAndRotation(d.position, d.rotation);
    t.SetLocalScale(d.scale);
    // Before the components exist, so an inactive object queues no Awake.
    if (!d.active) o->SetActive(false);
    for (int c = d.firstComponent; c < d.firstComponent + d.componentCount; ++c) {
      const ComponentDef& def = m.components[static_cast<size_t>(c)];
      std::unique_ptr<Component> component = def.factory();
      if (!component) {
        // A factory registered by hand may make nothing.
        error = TemplateError{m.file, "",
                              "the factory of " + def.type + " on \"" + d.name + "\" made nothing", ""};
        ok = false;
        break;
      }
      if (!def.enabled) component->SetEnabled(false);
      components.push_back(o->AddComponentOwned(std::move(component)));
    }
    if (!ok) break;
  }

  // Every object exists now, so references can be set with the fields.
  FieldApplier applier(objects, error);
  // Patches run in list order, so a later one overwrites what an earlier one set in the same
  // field.
  for (size_t c = 0; c < components.size() && ok; ++c)
    for (const FieldPatch& patch : m.components[c].patches)
      if (!(ok = applier.Apply(*components[c], patch))) break;

  // Moves the first root only, and comes after the fields; the world pose replaces the local one
  // from its definition.
  if (ok && position) roots.front()->transform().SetPositionAndRotation(*position, *rotation);
  if (!ok) {
    // Nothing has woken yet: destroying now runs no callbacks.
    for (SceneObject* r : roots) engine->DestroyImmediate(r);
    roots.clear();
  }
  EngineInternals::EndLifecycleBatch(*engine);
  return ok;
}

}  // namespace detail

SceneObject* Instantiate(const Template& t, Transform* parent, TemplateError* error) {
  TemplateError err;
  return Report(FirstRoot(t.model(), parent, nullptr, nullptr, err), err, error);
}

SceneObject* Instantiate(const Template& t, Transform* parent) { return Instantiate(t, parent, nullptr); }

SceneObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
  TemplateError err;
  return Report(FirstRoot(t.model(), parent, &position, &rotation, err), err, nullptr);
}

// LoadTemplate has already logged a failure, so null is returned without a second message. The
// shared pointer keeps the template alive during the build even if the cache is cleared meanwhile.
SceneObject* Instantiate(std::string_view templatePath, Transform* parent) {
  auto t = Resources::LoadTemplate(templatePath);
  return t ? Instantiate(*t, parent) : nullptr;
}

SceneObject* Instantiate(std::string_view templatePath, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
  auto t = Resources::LoadTemplate(templatePath);
  return t ? Instantiate(*t, position, rotation, parent) : nullptr;
}

// Captures the subtree into a temporary model, then builds that like a template's. Objects made by
// the build therefore cannot end up in the copy, even when parent lies inside original.
SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
  TemplateModel model;
  TemplateError err;
  SceneObject* copy = nullptr;
  if (detail::CaptureModel(original, model, err)) {
    // The first object is the copy's root, and without a parent its local pose is its world pose.
    // An original at local (1,0,0) under an unrotated, unscaled parent at (5,0,0) gives a root at
    // (6,0,0).
    if (!parent) {
      model.objects.front().position = original.transform().position();
      model.objects.front().rotation = original.transform().rotation();
    }
    std::vector<SceneObject*> roots;
    if (detail::BuildModel(model, parent, nullptr, roots, err)) copy = roots.front();
  }
  return Report(copy, err, nullptr);
}

// Does not go through Report, since an empty scene succeeds with no root to return. *error is
// overwritten on success as well.
bool BuildScene(const Template& t, Scene& scene, TemplateError* error) {
  TemplateError err;
  std::vector<SceneObject*> roots;
  bool ok = detail::BuildModel(t.model(), nullptr, &scene, roots, err);
  if (!ok) Log::Always(LogLevel::Error, err.ToString());
  if (error) *error = std::move(err);
  return ok;
}

}  // namespace zr
