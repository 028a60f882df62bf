#pragma once
// What a run of the game installs into its engine before the first scene:
// input, the interface, audio and the desktop services (haptics, browser, deep
// link, ads, analytics), the component catalogue and the scene source. The game
// binary and the solver's headless runs share it, so a solved line plays in the
// same world the player sees.
#include <string>

namespace zr {
class Engine;
}

namespace ziprail {

// `besideWindow`: a window is open, so sound plays, rumble is probed and links
// open in the system browser; otherwise all three are only recorded or traced.
// `launchUrl`: the deep link the app was opened with.
void InstallAppServices(zr::Engine& engine, bool besideWindow, const std::string& launchUrl);

// Takes the desktop services out again once the engine is gone (the haptics
// device closes before SDL does).
void RemoveAppServices();

}  // namespace ziprail
