// JSON text -> checked TemplateModel: the field loader visitor, object and
// nested-template compilation, overrides and reference resolution.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/FieldJson.h"
#include "engine/core/JsonText.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateModel.h"

namespace zr {
namespace {

using detail::DescribeJson;
using detail::FromJson;
using detail::Json;  // ordered: "unknown key" reports the first one in file order

constexpr int kMaxDepth = 200;  // JSON nesting a template may use; deeper is refused, not recursed into
// Objects and components in one copy, nested templates included. Far above
// any real content; stops templates that nest others several times per level
// from multiplying into millions of objects.
constexpr size_t kMaxParts = 200000;

// Escapes a key for use in a JSON pointer, where "/" separates the steps: "Head/Lamp" becomes
// "Head~1Lamp". Going character by character keeps a "~" written here from being escaped again.
std::string Escape(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}
std::string Child(const std::string& pointer, std::string_view key) { return pointer + "/" + Escape(key); }
std::string Child(const std::string& pointer, size_t index) { return pointer + "/" + std::to_string(index); }

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// ------------------------------------------------------------ field loader

struct LoadContext {
  std::string file;
  TemplateError* error = nullptr;
  // Set by the first failure and not cleared. Fields() cannot be stopped half way, so the visit
  // methods test this flag and return at once.
  bool failed = false;
  bool allowRefs = true;
  // Settings are loaded into the visited object itself. A template's values
  // are only recorded: its prototype component never joins a scene, so none
  // of its setters run there (they may reach the world, the mixer, the layout).
  bool writeValues = false;

  // Keeps the first error and ignores later ones. The result is false in both cases, so callers
  // can write return Fail(...).
  bool Fail(std::string pointer, std::string message) {
    if (failed) return false;
    failed = true;
    error->file = file;
    error->path = std::move(pointer);
    error->message = std::move(message);
    error->via.clear();
    return false;
  }
};

// Walks a component's (or settings struct's) Fields() against one JSON
// object: converts and checks every present value and records it in a
// FieldList for instantiation. Arrays are sized in the visited object, so
// their elements can be visited.
class JsonFieldLoader final : public ValueFieldVisitor<JsonFieldLoader> {
 public:
  // reserved names keys that sit beside the fields in the same JSON object, such as "type" and
  // "enabled" of a component. They are not reported as unknown, and a field may not use their
  // names. ctx, object and out are held by reference or pointer, so they must outlive the loader.
  JsonFieldLoader(LoadContext& ctx, const Json& object, std::string pointer, FieldList& out,
                  std::vector<std::string_view> reserved = {})
      : _ctx(ctx), _reserved(std::move(reserved)) {
    _frames.push_back(Frame{&object, std::move(pointer), &out, false, 0, {}});
  }

  // After Fields(): refuses every key of the object that no field claimed.
  void CheckUnknownKeys(std::string_view owner) { CheckFrame(_frames.front(), owner, true); }

  // Every plain value (see ValueFieldVisitor): converted by its FromJson.
  template <class T>
  void VisitValue(std::string_view name, T& field) {
    if (_ctx.failed) return;
    std::string ptr;
    const Json* j = Lookup(name, ptr);
    // An absent key records nothing, so the component's default is left alone.
    if (!j) return;
    T v{};
    std::string why;
    if (!FromJson(*j, v, why)) {
      _ctx.Fail(ptr, why);
      return;
    }
    if (_ctx.writeValues) field = v;
    Emit(name, std::move(v));
  }

  void VisitEnum(std::string_view n, const EnumInfo& info, int64_t& value) override {
    if (_ctx.failed) return;
    std::string ptr;
    const Json* j = Lookup(n, ptr);
    if (!j) return;
    int64_t v = 0;
    if (j->is_string()) {
      const std::string& s = j->get_ref<const std::string&>();
      bool found = false;
      for (auto& m : info.members)
        if (m.name == s) {
          v = m.value;
          found = true;
          break;
        }
      if (!found) {
        std::vector<std::string> names;
        for (auto& m : info.members) names.push_back(m.name);
        _ctx.Fail(ptr, Quote(s) + " is not a member of " + info.typeName + " (" + JoinNames(names) + ")");
        return;
      }
    } else {
      std::string why;
      if (!FromJson(*j, v, why)) {
        _ctx.Fail(ptr,
                  "expected a member name of " + info.typeName + " or an integer, got " + DescribeJson(*j));
        return;
      }
      // Only the bounds from info are checked, not membership, so an integer that names no member
      // is accepted if it fits. With bounds 0 to 255, 7 passes and 256 is refused.
      if (v < info.minValue || v > info.maxValue) {
        _ctx.Fail(ptr, std::to_string(v) + " does not fit " + info.typeName + " (" + std::to_string(info.minValue) +
                           " to " + std::to_string(info.maxValue) + ")");
        return;
      }
    }
    if (_ctx.writeValues) value = v;
    Emit(n, EnumValue{v, &info});
  }

  void VisitRef(std::string_view n, RefSlot& ref) override {
    if (_ctx.failed) return;
    std::string ptr;
    const Json* j = Lookup(n, ptr);
    if (!j) return;
    if (!_ctx.allowRefs) {
      _ctx.Fail(ptr, "references need a template (this file has no objects to point at)");
      return;
    }
    RefValue r;
    // Kept for ResolveList, which runs after this loader is gone but must still report where the
    // reference was written.
    r.pointer = ptr;
    // An explicit null is still recorded, unlike a missing key, so an override can empty a
    // reference the nested template had set.
    if (j->is_null()) {
      ref.Assign(nullptr);
    } else if (j->is_string()) {
      // The target may stand later in the file and have no index yet, so the path is stored until
      // ResolveRefs runs.
      r.index = RefValue::kPending;
      r.path = j->get<std::string>();
    } else {
      _ctx.Fail(ptr, "expected a path string or null for a reference to " + std::string(ref.TypeName()) +
                         ", got " + DescribeJson(*j));
      return;
    }
    Emit(n, std::move(r));
  }

  void VisitArray(std::string_view n, ArrayAccess& array) override {
    if (_ctx.failed) return;
    std::string ptr;
    const Json* j = Lookup(n, ptr);
    if (!j) return;
    if (!j->is_array()) {
      _ctx.Fail(ptr, "expected an array, got " + DescribeJson(*j));
      return;
    }
    if (!Deeper(ptr)) return;
    // The list replaces the whole vector, elements starting from their defaults.
    array.Resize(0);
    // The elements must exist before VisitElement can hand them to this visitor, even when the
    // values are merely recorded and the object is a throwaway prototype.
    array.Resize(j->size());
    FieldList& items = Emit(n, ArrayValue{}).items;
    items.reserve(j->size());
    // The frame borrows j and items. Neither moves before the frame is popped, since new entries
    // go to the inner list meanwhile.
    _frames.push_back(Frame{j, ptr, &items, true, 0, {}});
    for (size_t i = 0; i < j->size() && !_ctx.failed; ++i) array.VisitElement(*this, i);
    _frames.pop_back();
  }

  void VisitStruct(std::string_view n, StructAccess& fields) override {
    if (_ctx.failed) return;
    std::string ptr;
    const Json* j = Lookup(n, ptr);
    if (!j) return;
    if (!j->is_object()) {
      _ctx.Fail(ptr, "expected an object, got " + DescribeJson(*j));
      return;
    }
    if (!Deeper(ptr)) return;
    FieldList& inner = Emit(n, StructValue{}).fields;
    _frames.push_back(Frame{j, ptr, &inner, false, 0, {}});
    fields.VisitFields(*this);
    // Must run before the pop, while the frame still holds the field names seen. Reserved
    // component keys get no exemption inside a struct.
    if (!_ctx.failed) CheckFrame(_frames.back(), n, false);
    _frames.pop_back();
  }

 private:
  // One JSON container being read, paired with the list its values go to. For an array, next is
  // the position of the element to hand out; for an object, seen gathers the names asked for.
  struct Frame {
    const Json* node;
    std::string pointer;
    FieldList* out;
    bool array;
    size_t next;
    std::vector<std::string> seen;  // field names visited (objects)
  };

  bool Deeper(const std::string& ptr) {
    // The count includes the component's own object, so with 200 frames open another list or
    // struct is refused.
    if (_frames.size() < kMaxDepth) return true;
    return _ctx.Fail(ptr, "nested too deeply");
  }

  // Finds the JSON value for the field being visited and sets ptr to its location. In an array the
  // name is ignored and elements are taken in turn; in an object the value is found by name. Null
  // means there is nothing to load: the key is missing, the array has run out, or a reserved name
  // was used, which also fails the context.
  const Json* Lookup(std::string_view name, std::string& ptr) {
    Frame& f = _frames.back();
    if (f.array) {
      size_t i = f.next++;
      if (i >= f.node->size()) return nullptr;
      ptr = Child(f.pointer, i);
      return &(*f.node)[i];
    }
    // Noted before the search, so fields missing from the JSON still count as known and appear in
    // the list an error message prints.
    f.seen.emplace_back(name);
    ptr = Child(f.pointer, name);
    // Reserved keys exist only in the outermost object, so a nested struct may well have a field
    // called "enabled".
    if (_frames.size() == 1)
      for (auto r : _reserved)
        if (r == name) {
          _ctx.Fail(ptr, "the field name " + Quote(name) + " clashes with the component key of that name");
          return nullptr;
        }
    auto it = f.node->find(std::string(name));
    return it == f.node->end() ? nullptr : &*it;
  }

  template <class T>
  T& Emit(std::string_view name, T value) {
    Frame& f = _frames.back();
    return AppendField(*f.out, f.array, name, std::move(value));
  }

  // Reports the first key in file order that no visited field asked for. With fields _speed and
  // _pivot, a misspelt "_sped" is refused with both names in the message.
  void CheckFrame(const Frame& f, std::string_view owner, bool root) {
    if (_ctx.failed) return;
    for (auto& [key, value] : f.node->items()) {
      bool known = std::find(f.seen.begin(), f.seen.end(), key) != f.seen.end();
      if (!known && root)
        for (auto r : _reserved) known = known || r == key;
      if (known) continue;
      std::string list = f.seen.empty() ? "it has no fields" : "its fields: " + JoinNames(f.seen);
      _ctx.Fail(Child(f.pointer, key),
                "unknown field " + Quote(key) + " of " + std::string(owner) + " (" + list + ")");
      return;
    }
  }

  LoadContext& _ctx;
  std::vector<std::string_view> _reserved;
  std::vector<Frame> _frames;
};

// ------------------------------------------------------------ compiler

const char* const kNestedKeys =
    "name, tag, layer, active, position, rotation, scale, components and overrides";

class Compiler {
 public:
  Compiler(std::string file, TemplateError& error) {
    _ctx.file = std::move(file);
    _ctx.error = &error;
  }

  std::unique_ptr<TemplateModel> Compile(const Json& root) {
    auto model = std::make_unique<TemplateModel>();
    _m = model.get();
    _m->file = _ctx.file;
    // The comma form records the error and then yields the null result. Property uses the same
    // form with -1.
    if (!root.is_object())
      return Fail("", "expected an object at the top level, got " + DescribeJson(root)), nullptr;
    if (root.contains("scene")) {
      _m->scene = true;
      const Json* objects = nullptr;
      for (auto& [key, v] : root.items()) {
        if (key == "scene") {
          if (!v.is_boolean() || !v.get<bool>()) return Fail("/scene", "\"scene\" must be true"), nullptr;
        } else if (key == "objects") {
          if (!v.is_array())
            return Fail("/objects", "expected an array of root objects, got " + DescribeJson(v)), nullptr;
          objects = &v;
        } else {
          return Fail(Child("", key),
                      "unknown key " + Quote(key) + " (a scene has \"scene\" and \"objects\")"),
                 nullptr;
        }
      }
      if (objects)
        for (size_t i = 0; i < objects->size(); ++i)
          if (!Node((*objects)[i], Child("/objects", i), -1, 1)) return nullptr;
    } else if (!Node(root, "", -1, 0)) {
      return nullptr;
    }
    // Comes last, because a reference may name an object further down the file, and paths use the
    // names left after overrides.
    if (!ResolveRefs()) return nullptr;
    return model;
  }

 private:
  bool Fail(std::string pointer, std::string message) {
    return _ctx.Fail(std::move(pointer), std::move(message));
  }

  bool Node(const Json& j, const std::string& ptr, int parent, int depth) {
    if (depth > kMaxDepth) return Fail(ptr, "objects nested too deeply");
    if (!j.is_object()) return Fail(ptr, "expected an object, got " + DescribeJson(j));
    // Nested takes no depth because it copies a model that is already compiled instead of
    // recursing through its objects.
    if (j.contains("template")) return Nested(j, ptr, parent);
    return Plain(j, ptr, parent, depth);
  }

  // 1: a property, applied; 0: not a property key; -1: a bad value.
  int Property(const std::string& key, const Json& v, const std::string& ptr, ObjectDef& d) {
    std::string why;
    if (key == "name") {
      if (!FromJson(v, d.name, why)) return Fail(ptr, why), -1;
      if (d.name.empty()) return Fail(ptr, "an object needs a non-empty name"), -1;
    } else if (key == "tag") {
      std::string tag;
      if (!FromJson(v, tag, why)) return Fail(ptr, why), -1;
      if (!Tags::IsKnown(tag)) return Fail(ptr, "unknown tag " + Quote(tag)), -1;
      d.tag = std::move(tag);
    } else if (key == "layer") {
      if (v.is_string()) {
        int layer = LayerMask::NameToLayer(v.get<std::string>());
        if (layer < 0) return Fail(ptr, "unknown layer " + v.dump()), -1;
        d.layer = layer;
      } else {
        int layer = 0;
        if (!FromJson(v, layer, why))
          return Fail(ptr, "expected a layer name or number, got " + DescribeJson(v)), -1;
        if (layer < 0 || layer >= Layers::Count)
          return Fail(ptr, "layer " + std::to_string(layer) + " is outside 0..31"), -1;
        d.layer = layer;
      }
    } else if (key == "active") {
      if (!FromJson(v, d.active, why)) return Fail(ptr, why), -1;
    } else if (key == "position") {
      if (!FromJson(v, d.position, why)) return Fail(ptr, why), -1;
    } else if (key == "rotation") {
      if (!FromJson(v, d.rotation, why)) return Fail(ptr, why), -1;
    } else if (key == "scale") {
      if (!FromJson(v, d.scale, why)) return Fail(ptr, why), -1;
    } else {
      // Not an error at this point: the caller decides what an unrecognised key means, and in an
      // override it may be a component type.
      return 0;
    }
    return 1;
  }

  bool Room(size_t more, const std::string& ptr) {
    // Objects and components share one budget. With 199,990 parts present, 10 more fit and 11 do
    // not.
    if (_m->objects.size() + _m->components.size() + more <= kMaxParts) return true;
    return Fail(ptr, "a copy of this template would have more than " + std::to_string(kMaxParts) +
                         " objects and components");
  }

  bool Plain(const Json& j, const std::string& ptr, int parent, int depth) {
    if (!j.contains("name")) return Fail(ptr, "an object needs a \"name\"");
    if (!Room(1, ptr)) return false;
    // An index is kept rather than a reference, because compiling children grows the vector and
    // may move its elements.
    const int index = static_cast<int>(_m->objects.size());
    _m->objects.emplace_back().parent = parent;
    _m->objects[index].firstComponent = static_cast<int>(_m->components.size());
    // Both are set aside until the properties are done, so the order of keys in the file does not
    // matter. The components must then come before the children, because an object's components
    // have to be contiguous and the children append their own.
    const Json* components = nullptr;
    const Json* children = nullptr;
    for (auto& [key, v] : j.items()) {
      if (key == "components") {
        components = &v;
        continue;
      }
      if (key == "children") {
        children = &v;
        continue;
      }
      int r = Property(key, v, Child(ptr, key), _m->objects[index]);
      if (r < 0) return false;
      if (r == 0) {
        if (key == "overrides")
          return Fail(Child(ptr, key), "\"overrides\" belong to a nested template (\"template\")");
        return Fail(Child(ptr, key), "unknown key " + Quote(key));
      }
    }
    if (components) {
      std::string cptr = Child(ptr, "components");
      if (!components->is_array())
        return Fail(cptr, "expected an array of components, got " + DescribeJson(*components));
      for (size_t i = 0; i < components->size(); ++i)
        if (!CompileComponent((*components)[i], Child(cptr, i), index)) return false;
    }
    if (children) {
      std::string cptr = Child(ptr, "children");
      if (!children->is_array())
        return Fail(cptr, "expected an array of objects, got " + DescribeJson(*children));
      for (size_t i = 0; i < children->size(); ++i)
        if (!Node((*children)[i], Child(cptr, i), index, depth + 1)) return false;
    }
    // The children are in place now, so the subtree ends at the current size. An object at index 5
    // with three descendants gets end 9; a leaf there gets 6.
    _m->objects[index].end = static_cast<int>(_m->objects.size());
    return true;
  }

  // Loads `body` into a fresh component of the given factory as one patch.
  std::shared_ptr<FieldList> LoadFields(ComponentRegistry::Factory factory, std::string_view type,
                                        const Json& body, const std::string& ptr,
                                        std::vector<std::string_view> reserved) {
    auto list = std::make_shared<FieldList>();
    std::unique_ptr<zr::Component> prototype = factory();  // never attached: only its Fields() run
    if (!prototype) return Fail(ptr, "the factory of " + std::string(type) + " made nothing"), nullptr;
    JsonFieldLoader loader(_ctx, body, ptr, *list, std::move(reserved));
    prototype->Fields(loader);
    // Does nothing if a field has already failed, so the first error survives; the test after it
    // covers both.
    loader.CheckUnknownKeys(type);
    if (_ctx.failed) return nullptr;
    // Registered for ResolveRefs. Lists copied in from nested templates are not added, as their
    // references were resolved when those files were compiled.
    _own.push_back(list);
    return list;
  }

  // Appends one component and counts it for the object, which is correct just when the object's
  // components are the last in the model. Plain therefore calls it before compiling children, and
  // AddComponents first moves later components out of the way.
  bool CompileComponent(const Json& j, const std::string& ptr, int object) {
    if (!j.is_object()) return Fail(ptr, "expected a component object, got " + DescribeJson(j));
    if (!Room(1, ptr)) return false;
    auto typeIt = j.find("type");
    if (typeIt == j.end()) return Fail(ptr, "a component needs a \"type\"");
    if (!typeIt->is_string())
      return Fail(Child(ptr, "type"), "expected a type name, got " + DescribeJson(*typeIt));
    const std::string type = typeIt->get<std::string>();
    ComponentRegistry::Factory factory = ComponentRegistry::Instance().Find(type);
    if (!factory) return Fail(Child(ptr, "type"), "unknown component type " + Quote(type));
    ComponentDef def;
    def.type = type;
    def.factory = factory;
    if (auto it = j.find("enabled"); it != j.end()) {
      std::string why;
      if (!FromJson(*it, def.enabled, why)) return Fail(Child(ptr, "enabled"), why);
    }
    auto list = LoadFields(factory, type, j, ptr, {"type", "enabled"});
    if (!list) return false;
    // Base 0: references in this list will be resolved to indices of the model being built.
    def.patches.push_back(FieldPatch{list, 0});
    _m->components.push_back(std::move(def));
    _m->objects[object].componentCount++;
    return true;
  }

  // Copies the compiled model of another template under parent, then applies this node's changes
  // in a fixed order: properties of the root, added components, overrides. The copied root keeps
  // its name unless the node gives one.
  bool Nested(const Json& j, const std::string& ptr, int parent) {
    const std::string tptr = Child(ptr, "template");
    const Json& tv = j["template"];
    if (!tv.is_string()) return Fail(tptr, "expected a template path, got " + DescribeJson(tv));
    const std::string path = tv.get<std::string>();
    TemplateError nestedError;
    std::shared_ptr<const Template> sub = detail::LoadTemplateQuiet(path, nestedError);
    if (!sub) {
      // An error without a file cannot say where it arose, so it is reported here at the
      // "template" key.
      if (nestedError.file.empty()) return Fail(tptr, nestedError.message);
      // The failing file says what is wrong; this file says where it was used.
      _ctx.failed = true;
      *_ctx.error = std::move(nestedError);
      // Fail is bypassed because it would replace the nested file and pointer and clear via.
      _ctx.error->via = _ctx.file + ": " + tptr;
      return false;
    }
    const TemplateModel& sm = sub->model();
    if (sm.scene) return Fail(tptr, Quote(path) + " is a scene, not a template");
    if (sm.objects.empty()) return Fail(tptr, Quote(path) + " has no objects");

    if (!Room(sm.objects.size() + sm.components.size(), tptr)) return false;
    // Indices in the nested model start at 0 and move by these offsets. With 5 objects and 4
    // components present, a nested child with parent 0, end 3 and firstComponent 1 gets parent 5,
    // end 8 and firstComponent 5. The nested root takes the parent passed in.
    const int offset = static_cast<int>(_m->objects.size());
    const int compOffset = static_cast<int>(_m->components.size());
    for (const ObjectDef& o : sm.objects) {
      ObjectDef& c = _m->objects.emplace_back(o);
      c.parent = o.parent < 0 ? parent : o.parent + offset;
      c.end = o.end + offset;
      c.firstComponent = o.firstComponent + compOffset;
    }
    for (const ComponentDef& cd : sm.components) {
      ComponentDef& c = _m->components.emplace_back(cd);
      // The field lists are shared with the nested template and must not be edited, so the shift
      // is kept beside them. With an offset of 5, a stored reference to object 2 means object 7
      // here; deeper nesting adds up.
      for (auto& p : c.patches) p.refBase += offset;
    }

    const Json* overrides = nullptr;
    const Json* components = nullptr;
    for (auto& [key, v] : j.items()) {
      if (key == "template") continue;
      if (key == "overrides") {
        overrides = &v;
        continue;
      }
      if (key == "components") {
        components = &v;
        continue;
      }
      int r = Property(key, v, Child(ptr, key), _m->objects[offset]);
      if (r < 0) return false;
      if (r == 0)
        return Fail(Child(ptr, key),
                    "unknown key " + Quote(key) + " (a nested template takes " + kNestedKeys + ")");
    }
    // Components go in before overrides, so a "." override can also change one added here.
    if (components && !AddComponents(*components, Child(ptr, "components"), offset)) return false;
    if (overrides) return Overrides(*overrides, Child(ptr, "overrides"), offset, path);
    return true;
  }

  // Components added to an object of a nested template: its root (an animator on
  // a model, say) or, from an override, an object inside it (a spinner on a
  // model's wheel). They go right after the object's own, so components stay
  // grouped by object.
  bool AddComponents(const Json& j, const std::string& ptr, int target) {
    if (!j.is_array()) return Fail(ptr, "expected an array of components, got " + DescribeJson(j));
    auto& comps = _m->components;
    // The spot just after the target's last component. With components 0 and 1 on the target and 2
    // and 3 on the next object, insertAt is 2. One addition lands at 2, the others move to 3 and
    // 4, and the next object's firstComponent goes from 2 to 3.
    const auto insertAt =
        static_cast<size_t>(_m->objects[target].firstComponent + _m->objects[target].componentCount);
    std::vector<ComponentDef> below(
        std::make_move_iterator(comps.begin() + static_cast<std::ptrdiff_t>(insertAt)),
        std::make_move_iterator(comps.end()));
    // Drops the moved-from entries so that CompileComponent, which appends, adds directly behind
    // the target's own.
    comps.resize(insertAt);
    bool ok = true;
    for (size_t i = 0; i < j.size() && ok; ++i) ok = CompileComponent(j[i], Child(ptr, i), target);
    const int added = static_cast<int>(comps.size() - insertAt);
    comps.insert(comps.end(), std::make_move_iterator(below.begin()), std::make_move_iterator(below.end()));
    // Every later object's components sit after the inserted ones.
    for (int o = target + 1; o < static_cast<int>(_m->objects.size()); ++o)
      _m->objects[o].firstComponent += added;
    return ok;
  }

  // Applies changes to the nested copy in file order. A new name takes effect at once, so after
  // "Head" is renamed to "Skull" a later path must say "Skull/Lamp".
  bool Overrides(const Json& j, const std::string& ptr, int nestedRoot, const std::string& templatePath) {
    if (!j.is_object()) return Fail(ptr, "expected an object of paths, got " + DescribeJson(j));
    for (auto& [path, body] : j.items()) {
      const std::string bptr = Child(ptr, path);
      std::string why;
      // Searched from the nested root, so an override cannot reach objects of the outer file
      // around it.
      int target = FindPath(path, nestedRoot, why);
      if (target < 0) return Fail(bptr, why + " in " + Quote(templatePath));
      if (!body.is_object()) return Fail(bptr, "expected an object of changes, got " + DescribeJson(body));
      for (auto& [key, v] : body.items()) {
        const std::string kptr = Child(bptr, key);
        if (key == "components") {
          if (!AddComponents(v, kptr, target)) return false;
          continue;
        }
        int r = Property(key, v, kptr, _m->objects[target]);
        if (r < 0) return false;
        if (r > 0) continue;
        // What is left must be a component type. Property keys and "components" were handled above
        // and so take precedence over a type of the same name.
        ComponentRegistry::Factory factory = ComponentRegistry::Instance().Find(key);
        if (!factory) return Fail(kptr, "unknown key or component type " + Quote(key));
        const ObjectDef& o = _m->objects[target];
        ComponentDef* def = nullptr;
        // With several components of the type, the first one on the object is changed.
        for (int c = o.firstComponent; c < o.firstComponent + o.componentCount && !def; ++c)
          if (_m->components[c].type == key) def = &_m->components[c];
        if (!def) return Fail(kptr, Quote(o.name) + " has no " + key + " component");
        if (!v.is_object()) return Fail(kptr, "expected an object of fields, got " + DescribeJson(v));
        if (auto it = v.find("enabled"); it != v.end())
          if (!FromJson(*it, def->enabled, why)) return Fail(Child(kptr, "enabled"), why);
        auto list = LoadFields(factory, key, v, kptr, {"enabled"});
        if (!list) return false;
        // Appended behind the earlier patches, which stay as they are, so fields named here win
        // and the others keep their nested values. def is still good at this point, as LoadFields
        // adds no components.
        def->patches.push_back(FieldPatch{list, 0});
      }
    }
    return true;
  }

  // Index of the object at `path` from `base` (-1: the scene's roots), or -1
  // with the reason.
  int FindPath(std::string_view path, int base, std::string& why) const {
    std::string_view p = path;
    if (p.empty() || p == ".") {
      if (base < 0) why = "a reference in a scene starts with a root object's name";
      return base;
    }
    if (p.starts_with("./")) p.remove_prefix(2);
    int current = base;
    const auto& objs = _m->objects;
    while (!p.empty()) {
      size_t slash = p.find('/');
      std::string_view segment = p.substr(0, slash);
      p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
      if (segment.empty()) {
        why = "empty name in path " + Quote(path);
        return -1;
      }
      // Below a current object the candidates are its direct children, starting one past it; with
      // current -1 they are the scene's roots. Stepping by end skips the descendants of each
      // candidate, so "Body/Hand.L" finds Hand.L as a child of Body and not deeper down.
      int first = current < 0 ? 0 : current + 1;
      int stop = current < 0 ? static_cast<int>(objs.size()) : objs[current].end;
      int found = -1, count = 0;
      for (int i = first; i < stop; i = objs[i].end)
        if (objs[i].name == segment) {
          if (found < 0) found = i;
          // Counting goes on after a match, to tell a unique name from an ambiguous one.
          ++count;
        }
      if (count == 0) {
        why = "no object at path " + Quote(path);
        return -1;
      }
      if (count > 1) {
        why = "path " + Quote(path) + " is ambiguous: " + std::to_string(count) + " objects are named " +
              Quote(segment);
        return -1;
      }
      current = found;
    }
    return current;
  }

  bool ResolveList(FieldList& list) {
    for (FieldEntry& e : list) {
      if (auto* r = std::get_if<RefValue>(&e.value)) {
        if (r->index != RefValue::kPending) continue;
        std::string why;
        // Paths start at this file's root or at the scene's roots, even for references written
        // inside "overrides".
        int target = FindPath(r->path, _m->scene ? -1 : 0, why);
        if (target < 0) return Fail(r->pointer, why);
        r->index = target;
        r->file = _ctx.file;
      } else if (auto* a = std::get_if<ArrayValue>(&e.value)) {
        if (!ResolveList(a->items)) return false;
      } else if (auto* s = std::get_if<StructValue>(&e.value)) {
        if (!ResolveList(s->fields)) return false;
      }
    }
    return true;
  }

  bool ResolveRefs() {
    for (auto& list : _own)
      if (!ResolveList(*list)) return false;
    return true;
  }

  LoadContext _ctx;
  TemplateModel* _m = nullptr;
  std::vector<std::shared_ptr<FieldList>> _own;  // lists written in this file (refs to resolve)
};

// Follows the parser through the text to catch a key written twice in one
// object, which the parser would silently settle by keeping the last value.
class DuplicateKeys {
 public:
  bool operator()(int, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        // An opening bracket or brace is itself an element of the array around it, so it is
        // counted before its own frame is pushed.
        Element();
        _frames.push_back(Frame{event == E::array_start, 0, {}, {}});
        break;
      case E::object_end:
      case E::array_end:
        if (!_frames.empty()) _frames.pop_back();
        break;
      case E::key:
        if (!_frames.empty()) {
          Frame& f = _frames.back();
          f.key = parsed.get<std::string>();
          // insert reports false when the key is already in the set. The pointer is built right
          // here, while the open frames still describe this spot.
          if (!f.keys.insert(f.key).second && !_found) {
            _found = true;
            _first = Pointer();
            _key = f.key;
          }
        }
        break;
      case E::value:
        Element();
        break;
    }
    // A false return would make the parser discard the value; this callback just watches.
    return true;
  }

  bool found() const { return _found; }
  const std::string& pointer() const { return _first; }
  const std::string& key() const { return _key; }

 private:
  struct Frame {
    bool array;
    size_t next;      // arrays: elements begun so far
    std::string key;  // objects: the key being read
    std::set<std::string> keys;
  };

  void Element() {
    if (!_frames.empty() && _frames.back().array) ++_frames.back().next;
  }

  std::string Pointer() const {
    std::string out;
    // next counts elements begun, so the current index is one less. A second "name" key in the
    // second child gives "/children/1/name".
    for (const Frame& f : _frames) out = f.array ? Child(out, f.next - 1) : Child(out, f.key);
    return out;
  }

  std::vector<Frame> _frames;
  bool _found = false;
  std::string _first, _key;
};

bool ParseJson(std::string_view text, const std::string& file, Json& out, TemplateError& error) {
  try {
    DuplicateKeys duplicates;
    // std::ref keeps the parser working on this duplicates object; it would otherwise fill a copy
    // and found() would stay false. The two flags turn on exceptions and the skipping of comments.
    out = Json::parse(text.begin(), text.end(), std::ref(duplicates), true, true);
    if (duplicates.found()) {
      error = TemplateError{file, duplicates.pointer(), "duplicate key " + Quote(duplicates.key()), ""};
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    error = TemplateError{file, "", "invalid JSON: " + JsonErrorMessage(e), ""};
    return false;
  }
}

}  // namespace

namespace detail {

// Parses, compiles and wraps the result. On a null return error says why; it is cleared at the
// start, so after success it is empty.
std::shared_ptr<const Template> CompileTemplate(std::string_view jsonText, std::string file,
                                                TemplateError& error) {
  error = {};
  Json root;
  if (!ParseJson(jsonText, file, root, error)) return nullptr;
  try {
    Compiler compiler(file, error);
    auto model = compiler.Compile(root);
    if (!model) return nullptr;
    return Template::FromModel(std::move(model));
  } catch (const std::exception& e) {
    // Nothing here should throw; a throwing component constructor or Fields() must not take the game down.
    error = TemplateError{file, "", std::string("could not be loaded: ") + e.what(), ""};
    return nullptr;
  }
}

// Loads settings straight into the visited object. Values are written as they are read and unknown
// keys are checked last, so a false return can leave some fields already changed. Fields whose
// keys are missing keep what the object held.
bool LoadFieldsFromJson(std::string_view jsonText, const std::string& file, StructAccess& fields,
                        TemplateError& error) {
  error = {};
  Json root;
  if (!ParseJson(jsonText, file, root, error)) return false;
  if (!root.is_object()) {
    error = TemplateError{file, "", "expected an object at the top level, got " + DescribeJson(root), ""};
    return false;
  }
  try {
    LoadContext ctx;
    ctx.file = file;
    ctx.error = &error;
    ctx.allowRefs = false;
    ctx.writeValues = true;
    // The loader needs somewhere to record, but the values themselves go into the visited object.
    FieldList ignored;
    JsonFieldLoader loader(ctx, root, "", ignored);
    fields.VisitFields(loader);
    loader.CheckUnknownKeys("the settings");
    return !ctx.failed;
  } catch (const std::exception& e) {
    error = TemplateError{file, "", std::string("could not be loaded: ") + e.what(), ""};
    return false;
  }
}

}  // namespace detail
}  // namespace zr
