#pragma once
// What a scripted {"press": "Canvas/HomeButton"} does: finds the active
// object by its path of names from a root object and clicks its Button.
#include <string>

namespace ziprail {

// False with a message when there is no such active object, it has no Button,
// or the Button is not interactable.
bool PressButtonAt(const std::string& path, std::string* error);

}  // namespace ziprail
