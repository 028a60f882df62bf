#include "app/ButtonPress.h"

#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Selectables.h"

namespace ziprail {

bool PressButtonAt(const std::string& path, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  zr::SceneObject* object = zr::FindSceneObject(path);
  if (!object) return fail("no active object at that path");
  auto* button = object->GetComponent<zr::Button>();
  if (!button) return fail("the object has no Button");
  // A press on a button the player could not press either is a script out of step with the game.
  if (!button->SimulateClick()) return fail("the Button is not interactable");
  return true;
}

}  // namespace ziprail
