#pragma once
#include <string>

#include "engine/render/RenderBackend.h"

namespace ziprail {

// Seed of the shared random source when --seed is not given, so that two
// runs with the same inputs play the same.
inline constexpr unsigned kDefaultSeed = 20261223u;

// Defines every app setting with its built-in default. Called once at start-up
// before the settings file, environment and flags are read.
void DefineAppSettings();

// How finely the window and off-screen backends draw, from the settings
// render_msaa_samples and render_shadow_map_size. A value that is not a whole
// number, or out of range, falls back (to the default, or the nearest bound),
// with what was done in *note.
zr::RenderQuality RenderQualityFromSettings(std::string* note);

}  // namespace ziprail
