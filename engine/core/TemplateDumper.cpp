// Live objects -> TemplateModel (for clones and dumps), and TemplateModel ->
// template JSON.
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/FieldJson.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateModel.h"

namespace zr {
namespace {

using detail::Json;
using ObjectIndex = std::unordered_map<const SceneObject*, int>;

// Reads every field of a live component into a FieldList.
class FieldCapture final : public ValueFieldVisitor<FieldCapture> {
 public:
  // Every plain value (see ValueFieldVisitor).
  template <class T>
  void VisitValue(std::string_view name, T& v) {
    Emit(name, v);
  }

  // The bottom frame is the component's own field list. VisitArray and VisitStruct push a frame
  // for their contents, and Emit writes to whichever frame is on top.
  FieldCapture(const ObjectIndex& index, FieldList& out) : _index(index) { _frames.push_back({&out, false}); }

  void VisitEnum(std::string_view n, const EnumInfo& info, int64_t& value) override {
    Emit(n, EnumValue{value, &info});
  }

  // A target inside the captured subtree is stored by its index, so a copy can point at its own
  // counterpart. A target outside is kept as a live reference in external with the index
  // untouched, which the JSON writer turns into null. An empty reference sets neither.
  void VisitRef(std::string_view n, RefSlot& ref) override {
    RefValue r;
    if (SceneObject* target = ref.Target()) {
      if (auto it = _index.find(target); it != _index.end())
        r.index = it->second;
      else
        r.external = Ref<SceneObject>(target);
    }
    Emit(n, std::move(r));
  }

  void VisitArray(std::string_view n, ArrayAccess& array) override {
    // Emit returns the stored value, and the new frame points into it. The outer list gains no
    // entries until that frame is popped, so the pointer stays good while the elements are
    // captured.
    FieldList& items = Emit(n, ArrayValue{}).items;
    items.reserve(array.Size());
    _frames.push_back({&items, true});
    for (size_t i = 0; i < array.Size(); ++i) array.VisitElement(*this, i);
    _frames.pop_back();
  }

  void VisitStruct(std::string_view n, StructAccess& fields) override {
    FieldList& inner = Emit(n, StructValue{}).fields;
    _frames.push_back({&inner, false});
    fields.VisitFields(*this);
    _frames.pop_back();
  }

 private:
  struct Frame {
    FieldList* out;
    bool array;
  };

  template <class T>
  T& Emit(std::string_view name, T value) {
    Frame& f = _frames.back();
    return AppendField(*f.out, f.array, name, std::move(value));
  }

  const ObjectIndex& _index;
  std::vector<Frame> _frames;
};

bool CaptureObject(const SceneObject& o, int parent, TemplateModel& m, ObjectIndex& index,
                   TemplateError& error, bool needFactories) {
  const int i = static_cast<int>(m.objects.size());
  index.emplace(&o, i);
  ObjectDef& d = m.objects.emplace_back();
  const Transform& t = o.transform();
  d.name = o.name();
  d.tag = o.tag();
  d.layer = o.layer();
  d.active = o.activeSelf();
  d.position = t.localPosition();
  d.rotation = t.localRotation();
  d.scale = t.localScale();
  d.parent = parent;
  // Taken before the children append theirs, so an object's components form one unbroken run
  // starting here.
  d.firstComponent = static_cast<int>(m.components.size());
  d.componentCount = static_cast<int>(o.components().size());
  for (auto& c : o.components()) {
    ComponentDef& def = m.components.emplace_back();
    def.type = std::string(c->TypeName());
    def.factory = ComponentRegistry::Instance().Find(def.type);
    def.enabled = c->enabled();
    // A dump needs just the type name, but a model that will be instantiated cannot do without the
    // factory.
    if (!def.factory && needFactories) {
      error = TemplateError{m.file, "",
                            "component type " + def.type + " on \"" + o.name() + "\" is not registered", ""};
      return false;
    }
  }
  for (int k = 0; k < t.childCount(); ++k)
    if (!CaptureObject(t.GetChild(k)->sceneObject(), i, m, index, error, needFactories)) return false;
  // One past the last descendant. The recursion may have reallocated m.objects, so d can no longer
  // be used and the entry is looked up again. For a root with children A and B, where A has one
  // child, the order is root 0, A 1, its child 2, B 3, and the ends are 4, 3, 3, 4.
  m.objects[static_cast<size_t>(i)].end = static_cast<int>(m.objects.size());
  return true;
}

// ------------------------------------------------------------ JSON writer

// A struct leaves out just the fields that cannot be written (see
// detail::Writable); a list, wholly.
bool Writable(const FieldValue& v) {
  return std::visit(
      [](const auto& x) -> bool {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, ArrayValue>) {
          // One unwritable element rules out the whole list: leaving out the middle of [1,
          // infinity, 3] would move 3 to index 1.
          for (auto& e : x.items)
            if (!Writable(e.value)) return false;
          return true;
        } else if constexpr (std::is_same_v<T, EnumValue> || std::is_same_v<T, RefValue> ||
                             std::is_same_v<T, StructValue>) {
          return true;
        } else {
          return detail::Writable(x);
        }
      },
      v);
}

class Writer {
 public:
  explicit Writer(const TemplateModel& m) : _m(m) {}

  // Writes object i and, by recursion, its subtree. Values equal to the format's defaults are left
  // out, so the loader fills them back in.
  Json Object(int i) const {
    const ObjectDef& d = _m.objects[static_cast<size_t>(i)];
    Json o = Json::object();
    o["name"] = d.name;
    if (d.tag != "Untagged") o["tag"] = d.tag;
    if (d.layer != 0) {
      std::string layerName = LayerMask::LayerToName(d.layer);
      o["layer"] = layerName.empty() ? Json(d.layer) : Json(layerName);
    }
    if (!d.active) o["active"] = false;
    const Vector3& p = d.position;
    if (p.x != 0 || p.y != 0 || p.z != 0) o["position"] = detail::ToJson(p);
    const Quaternion& q = d.rotation;
    if (q.x != 0 || q.y != 0 || q.z != 0 || q.w != 1) o["rotation"] = detail::ToJson(q);
    const Vector3& s = d.scale;
    if (s.x != 1 || s.y != 1 || s.z != 1) o["scale"] = detail::ToJson(s);
    if (d.componentCount > 0) {
      Json list = Json::array();
      for (int c = d.firstComponent; c < d.firstComponent + d.componentCount; ++c) {
        const ComponentDef& def = _m.components[static_cast<size_t>(c)];
        Json comp = Json::object();
        comp["type"] = def.type;
        if (!def.enabled) comp["enabled"] = false;
        // Later patches (overrides) win field by field.
        for (const FieldPatch& patch : def.patches)
          for (const FieldEntry& e : *patch.fields)
            if (Writable(e.value)) comp[e.name] = Value(e.value, patch.refBase);
        list.push_back(std::move(comp));
      }
      o["components"] = std::move(list);
    }
    Json children = Json::array();
    // The first child directly follows its parent, and an object's end is the index of its next
    // sibling. With the parent at 0 ending at 4 and its first child at 1 ending at 3, the loop
    // visits 1 and 3.
    for (int k = i + 1; k < d.end; k = _m.objects[static_cast<size_t>(k)].end) children.push_back(Object(k));
    if (!children.empty()) o["children"] = std::move(children);
    return o;
  }

  // refBase turns reference indices counted from a nested template's root into indices of this
  // model. It is handed down unchanged through lists and structs.
  Json Value(const FieldValue& v, int refBase) const {
    return std::visit(
        [&](const auto& x) -> Json {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, EnumValue>) {
            // Where two members share a value, the first one listed is written. A value that
            // matches no member falls through to the plain integer.
            if (x.info)
              for (auto& m : x.info->members)
                if (m.value == x.value) return m.name;
            return x.value;
          } else if constexpr (std::is_same_v<T, RefValue>) {
            if (x.index < 0) return nullptr;
            return PathOf(x.index + refBase);
          } else if constexpr (std::is_same_v<T, ArrayValue>) {
            Json a = Json::array();
            for (auto& e : x.items) a.push_back(Value(e.value, refBase));
            return a;
          } else if constexpr (std::is_same_v<T, StructValue>) {
            Json o = Json::object();
            for (auto& e : x.fields)
              if (Writable(e.value)) o[e.name] = Value(e.value, refBase);
            return o;
          } else {
            return detail::ToJson(x);
          }
        },
        v);
  }

  // The path a reference to object i is written with: from the template's
  // root, or from the scene (root name first).
  std::string PathOf(int i) const {
    std::vector<const std::string*> names;
    // Collected from the object up to its root, then joined backwards. In a template, Tip under
    // Blade under the root Saw becomes "Blade/Tip" and Saw itself "."; in a scene they give
    // "Saw/Blade/Tip" and "Saw".
    for (int k = i; k >= 0; k = _m.objects[static_cast<size_t>(k)].parent)
      names.push_back(&_m.objects[static_cast<size_t>(k)].name);
    if (!_m.scene) names.pop_back();  // the root itself is the starting point
    if (names.empty()) return ".";
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + **it;
    return path;
  }

 private:
  const TemplateModel& _m;
};

}  // namespace

namespace detail {

bool CaptureModel(const SceneObject& root, TemplateModel& model, TemplateError& error, bool needFactories) {
  model = TemplateModel{};
  model.file = "copy of \"" + root.name() + "\"";
  ObjectIndex index;
  if (!CaptureObject(root, -1, model, index, error, needFactories)) return false;
  // Fields come second, so references anywhere in the subtree find their index.
  size_t c = 0;
  // The live subtree again, depth first in the order CaptureObject numbered it.
  std::vector<const SceneObject*> stack{&root};
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    for (auto& comp : o->components()) {
      auto list = std::make_shared<FieldList>();
      FieldCapture capture(index, *list);
      comp->Fields(capture);  // capturing only reads
      // c counts components across the whole walk and matches model.components because both passes
      // visit the objects in the same order. The base is 0, as the captured indices already refer
      // to this model.
      model.components[c++].patches.push_back(FieldPatch{std::move(list), 0});
    }
    const Transform& t = o->transform();
    // Pushed last to first so that the first child is popped next; another order would attach
    // fields to the wrong components.
    for (int k = t.childCount() - 1; k >= 0; --k) stack.push_back(&t.GetChild(k)->sceneObject());
  }
  return true;
}

std::string ModelToJson(const TemplateModel& model) {
  Writer w(model);
  Json out;
  if (model.scene) {
    out = Json::object();
    out["scene"] = true;
    Json roots = Json::array();
    for (int i = 0; i < static_cast<int>(model.objects.size()); i = model.objects[static_cast<size_t>(i)].end)
      roots.push_back(w.Object(i));
    out["objects"] = std::move(roots);
  } else if (!model.objects.empty()) {
    out = w.Object(0);
  }
  // For a non-scene model without objects, out is still a null value and the text reads null.
  return out.dump(2);
}

}  // namespace detail

std::string DumpTemplate(const SceneObject& root) {
  TemplateModel model;
  TemplateError error;
  // With needFactories false no capture step reports failure, so the result needs no check.
  detail::CaptureModel(root, model, error, false);
  return detail::ModelToJson(model);
}

}  // namespace zr
