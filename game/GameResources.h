#pragma once
#include <string>
#include <vector>

namespace ziprail {

// What the resource checker must read as data, not as templates: the engine's
// data folders and the files the game itself reads as text or as a settings
// asset (the stage list, the skin catalogue, "AppConfig").
std::vector<std::string> GameDataPaths();

}  // namespace ziprail
