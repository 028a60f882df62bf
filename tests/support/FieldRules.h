#pragma once
// Table rows for "a template writes a field exactly as its setter does":
//
//   FieldRule<Rigidbody>("mass", "-5", &Rigidbody::SetMass, -5.f, &Rigidbody::mass, Rigidbody::kMinMass)
//
// Check() instantiates a one-object template whose component writes `json`
// into `field`, makes a second component through the setter with `value`,
// and expects both to read `expected` through the getter. Needs a current
// engine and the component type registered. WriteField (below) changes one
// field of a live component the way a field editor does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace zr::test {

struct FieldRuleRow {
  std::string name;  // "Rigidbody.mass = -5", for the failure message
  std::function<void()> check;
  void Check() const {
    SCOPED_TRACE(name);
    check();
  }
};

template <class C, class Arg, class Getter, class T>
FieldRuleRow FieldRule(std::string field, std::string json, void (C::*setter)(Arg), T value, Getter getter,
                       T expected) {
  std::string name = std::string(C::kTypeName) + "." + field + " = " + json;
  return {name, [=] {
            const std::string text = R"({"name": "Loaded", "components": [{"type": ")" +
                                     std::string(C::kTypeName) + "\", \"" + field + "\": " + json + "}]}";
            TemplateError error;
            auto t = Template::Parse(text, "rules.json", &error);
            ASSERT_TRUE(t) << error.ToString();
            SceneObject* loaded = Instantiate(*t);
            ASSERT_NE(loaded, nullptr);
            C* fromTemplate = loaded->GetComponent<C>();
            C* fromSetter = SceneObject::Create("Set")->AddComponent<C>();
            ASSERT_TRUE(fromTemplate && fromSetter);
            (fromSetter->*setter)(value);
            EXPECT_EQ((fromSetter->*getter)(), expected) << "through the setter";
            EXPECT_EQ((fromTemplate->*getter)(), (fromSetter->*getter)()) << "from the template";
            // A clone of the loaded component writes the same fields again.
            SceneObject* clone = Instantiate(*loaded);
            ASSERT_NE(clone, nullptr);
            EXPECT_EQ((clone->GetComponent<C>()->*getter)(), expected) << "in a clone";
          }};
}

// Writes `value` into the plain field `name` when it has type V.
template <class V>
class FieldWriter final : public ValueFieldVisitor<FieldWriter<V>> {
 public:
  FieldWriter(std::string_view name, V value) : _name(name), _value(std::move(value)) {}
  template <class T>
  void VisitValue(std::string_view n, T& v) {
    if constexpr (std::is_same_v<T, V>)
      if (n == _name) {
        v = _value;
        written = true;
      }
  }
  void VisitEnum(std::string_view, const EnumInfo&, int64_t&) override {}
  void VisitRef(std::string_view, RefSlot&) override {}
  void VisitArray(std::string_view, ArrayAccess&) override {}
  void VisitStruct(std::string_view, StructAccess&) override {}
  bool written = false;

 private:
  std::string_view _name;
  V _value;
};

// Writes `value` into the plain field `name` of a live component, as a field
// editor does: through the field list, so a field declared with its setter
// gets it. False when the component has no such field of type V.
template <class V>
bool WriteField(Component& component, std::string_view name, V value) {
  FieldWriter<V> writer(name, std::move(value));
  component.Fields(writer);
  return writer.written;
}

}  // namespace zr::test
