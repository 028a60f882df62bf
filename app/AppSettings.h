#pragma once

namespace ziprail {

// Seed of the shared random source when --seed is not given, so that two
// runs with the same inputs play the same.
inline constexpr unsigned kDefaultSeed = 20261223u;

// Defines every app setting with its built-in default. Called once at start-up
// before the settings file, environment and flags are read.
void DefineAppSettings();

}  // namespace ziprail
