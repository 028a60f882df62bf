#pragma once
#include <memory>
#include <string>
#include <string_view>

// Templates: content as data. A template is a JSON file under resources/
// describing one hierarchy of scene objects; Instantiate (Instantiate.h)
// builds a live copy of it. Scenes use the same format with several roots.
//
// ---------------------------------------------------------------- the format
//
//   {
//     "name": "Saw",                       required
//     "tag": "Obstacle",                   optional, a known tag (Tags::IsKnown); default "Untagged"
//     "layer": "Hittable",                 optional, a layer name or a number 0..31; default 0
//     "active": true,                      optional, default true
//     "position": [0, 1.5, 0],             local, default [0,0,0]
//     "rotation": [0, 90, 0],              local Euler degrees (z, then x, then y), or
//                                          {"x":0,"y":0.7071,"z":0,"w":0.7071}; default identity
//     "scale": [1, 1, 1],                  local, default [1,1,1]
//     "components": [
//       { "type": "Rotator",               a registered type name (ComponentRegistry)
//         "enabled": true,                 optional, default true
//         "_speed": 90,                    fields inline, by the names the type's Fields() visits
//         "_pivot": "Blade" }              a reference: a path inside this file
//     ],
//     "children": [
//       { "name": "Blade", "position": [0, 0.5, 0] },
//       { "template": "Traps/Bolt",        a nested template (resources/Traps/Bolt.json)
//         "name": "Bolt1",                 name, tag, layer, active, position, rotation and
//         "position": [1, 0, 0],           scale here replace the nested root's
//         "overrides": {                   changes inside the nested copy, by path from its root
//           "Head": { "active": false, "Glow": { "_color": "#FF8000" } },
//           ".":    { "Bolt": { "enabled": false } },
//           "Head/Lamp": { "components": [ { "type": "Spinner" } ] } } }   added after its own
//     ]
//   }
//
// A file's top level is one object, which may itself be a nested template
// node (a variant of another template). A scene is
//   { "scene": true, "objects": [ ...root objects, as above... ] }
// and lives in resources/Scenes/<Name>.json (see Resources::InstallSceneSource).
// JSON comments (// and /* */) are allowed. Unknown keys are refused.
//
// Field values (missing fields keep the component's defaults):
//   bool                  true / false
//   int, int64            integers (in range)
//   float, double         numbers
//   string                "text"
//   enum (ZR_ENUM)        a member name "Fast", or any integer (stored values are not range checked)
//   Vector2/3/4           [x, y] / [x, y, z] / [x, y, z, w]
//   Quaternion            Euler degrees [x, y, z] or {"x":..,"y":..,"z":..,"w":..}
//   Color                 "#RRGGBB", "#RRGGBBAA", a colour name, or [r, g, b] / [r, g, b, a] floats
//   ResourcePath          "Stage/Stage12" (must exist under resources/), "" for none
//   Ref<T>                a path from the root of the file it is written in: "" or "." is the
//                         root, "Body/Hand.L" a descendant; in a scene the path starts with a
//                         root's name. null leaves the reference empty. Ref<SceneObject> takes
//                         the object; any other Ref<T> the first component on it that is a T
//                         (T may be an interface). Refs are resolved once the whole copy
//                         exists, nested templates' objects included; references written in
//                         "overrides" are paths from the outer file's root too.
//   std::vector<T>        [ ...elements... ] (replaces the whole vector)
//   struct with Fields()  { "field": value, ... }
// A path that matches two siblings of the same name is refused as ambiguous.
// A field declared with its setter (see FieldVisitor) takes what the setter
// makes of the value, as code calling it would: a mass of -5 loads as the
// lightest mass, a refused value leaves the field's default.
//
// Errors (an unknown component type, field, tag or layer; a value of the
// wrong kind; a missing or cyclic nested template; an unresolved reference or
// resource path) refuse the whole template with one message naming the file
// and the JSON pointer inside it:
//   resources/Stage/Stage1.json: /children/2/components/0/_playerPosition: no object at path "Start/Pos"
// Everything that can be checked is checked when the template is loaded, so
// instantiating a loaded template is fast and only fails when a reference's
// target lacks the component type the field wants.

namespace zr {

class SceneObject;
struct TemplateModel;

// What went wrong in a template or settings file, and where.
struct TemplateError {
  std::string file;     // "resources/Stage/Stage1.json"
  std::string path;     // JSON pointer inside the file, "/children/2/components/0/_speed"
  std::string message;  // what is wrong
  std::string via;      // the file that nested the failing one, "resources/Stage/Stage1.json: /children/3"

  // "file: path: message (nested in via)"
  std::string ToString() const;
  explicit operator bool() const { return !message.empty(); }
};

// A parsed, checked template (or scene), ready to instantiate any number of
// times. Templates are immutable and shared (Resources caches them).
class Template {
 public:
  // Parses template or scene JSON text. `file` names it in messages; nested
  // templates and resource paths are looked up in Resources. Null (with the
  // error logged and stored in *error) when the text is refused.
  static std::shared_ptr<const Template> Parse(std::string_view jsonText, std::string file,
                                               TemplateError* error = nullptr);
  // Wraps a model built in code (used by cloning).
  static std::shared_ptr<const Template> FromModel(std::unique_ptr<TemplateModel> model);

  ~Template();
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  const std::string& file() const;
  bool isScene() const;
  // Objects and components of one copy, nested templates included.
  int objectCount() const;
  int componentCount() const;
  // The root's name (the first root's, for a scene).
  const std::string& rootName() const;

  const TemplateModel& model() const { return *_model; }

 private:
  explicit Template(std::unique_ptr<TemplateModel> model);
  std::unique_ptr<TemplateModel> _model;
};

// A live object and its subtree written back in the template format, every
// field included (for the debug panel, and to save what was built in code).
// References to objects outside the subtree are written as null; values JSON
// has no number for (infinities, NaN) are left out, so a reload keeps the
// field's default there.
std::string DumpTemplate(const SceneObject& root);

}  // namespace zr
