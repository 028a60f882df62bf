#pragma once
// The compiled form of a template, shared by the JSON loader, the dumper,
// cloning and instantiation. Not for game code: use Template and Instantiate.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Template.h"

namespace zr {

struct FieldEntry;
// Field values in the order the component's Fields() visits them. Entries of
// an array's list are positional (their names are empty).
using FieldList = std::vector<FieldEntry>;

struct EnumValue {
  int64_t value = 0;
  const EnumInfo* info = nullptr;  // for dumping by name
};

struct RefValue {
  static constexpr int kNone = -1;
  static constexpr int kPending = -2;  // written as a path, not resolved yet

  int index = kNone;          // object of the copy (plus the patch's refBase)
  Ref<SceneObject> external;  // clones: a target outside the cloned subtree
  std::string path;           // as written, for messages
  std::string file;           // where the field was written, for messages
  std::string pointer;
};

struct ArrayValue {
  FieldList items;
};

struct StructValue {
  FieldList fields;
};

// A field's value: one of the plain value types, or one of the kinds above.
#define ZR_FIELD_VALUE_ALTERNATIVE(T) T,
using FieldValue = std::variant<ZR_FIELD_VALUE_TYPES(ZR_FIELD_VALUE_ALTERNATIVE) EnumValue, RefValue,
                                ArrayValue, StructValue>;
#undef ZR_FIELD_VALUE_ALTERNATIVE

struct FieldEntry {
  std::string name;
  FieldValue value;
};

// Appends one value to a field list; elements of an array go unnamed.
template <class T>
T& AppendField(FieldList& list, bool inArray, std::string_view name, T value) {
  FieldEntry& e = list.emplace_back();
  if (!inArray) e.name = name;
  return e.value.emplace<T>(std::move(value));
}

// One set of field values for one component. refBase maps the list's object
// indices (relative to the file it was written in) onto the whole copy.
struct FieldPatch {
  std::shared_ptr<const FieldList> fields;
  int refBase = 0;
};

struct ObjectDef {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vector3 position{};
  Quaternion rotation = Quaternion::identity;
  Vector3 scale{1.f, 1.f, 1.f};
  int parent = -1;         // index of the parent; -1 for a root
  int end = 0;             // one past the last object of this subtree
  int firstComponent = 0;  // into TemplateModel::components
  int componentCount = 0;
};

struct ComponentDef {
  std::string type;
  ComponentRegistry::Factory factory = nullptr;
  bool enabled = true;
  std::vector<FieldPatch> patches;  // applied in order: the template's own values, then overrides
};

struct TemplateModel {
  std::string file;
  bool scene = false;
  std::vector<ObjectDef> objects;        // depth first: parents before children, subtrees contiguous
  std::vector<ComponentDef> components;  // grouped by object, in object order
};

class Scene;

namespace detail {

// TemplateLoader.cpp: JSON text to a checked template. Logs nothing.
std::shared_ptr<const Template> CompileTemplate(std::string_view jsonText, std::string file,
                                                TemplateError& error);
// TemplateLoader.cpp: fills a settings struct from JSON text. Logs nothing.
bool LoadFieldsFromJson(std::string_view jsonText, const std::string& file, StructAccess& fields,
                        TemplateError& error);

// Resources.cpp: the cached template at a resource path, loaded if needed,
// with nesting cycles detected. Logs nothing.
std::shared_ptr<const Template> LoadTemplateQuiet(std::string_view path, TemplateError& error);

// TemplateDumper.cpp: a model of a live subtree; refs inside it become
// indices, refs to outside objects stay as external refs. With
// needFactories, false (with `error`) when a component's type is not registered.
bool CaptureModel(const SceneObject& root, TemplateModel& model, TemplateError& error,
                  bool needFactories = true);
// TemplateDumper.cpp: the model as template JSON (refs to outside objects as null).
std::string ModelToJson(const TemplateModel& model);

// Instantiate.cpp: builds a copy under `parent`, or as roots of `scene`, or
// of the active scene. Opens its own lifecycle batch. Null roots on failure
// (nothing left behind). Logs nothing.
bool BuildModel(const TemplateModel& model, Transform* parent, Scene* scene, std::vector<SceneObject*>& roots,
                TemplateError& error, const Vector3* position = nullptr,
                const Quaternion* rotation = nullptr);

}  // namespace detail
}  // namespace zr
