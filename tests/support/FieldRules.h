#pragma once
// Table rows for "a template writes a field exactly as its setter does":
//
//   FieldRule<Rigidbody>("mass", "-5", &Rigidbody::SetMass, -5.f, &Rigidbody::mass, Rigidbody::kMinMass)
//
// Check() instantiates a one-object template whose component writes `json`
// into `field`, makes a second component through the setter with `value`,
// and expects both to read `expected` through the getter. Needs a current
// engine and the component type registered.
#include <gtest/gtest.h>

#include <functional>
#include <string>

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

}  // namespace zr::test
