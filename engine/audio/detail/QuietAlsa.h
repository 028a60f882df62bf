#pragma once

namespace zr::detail {

// The ALSA library prints its own errors to stderr (eight lines when there is
// no sound card) before SDL can report the failure once. This sends them
// nowhere, for the whole process; SDL's error text still says what failed.
// Does nothing where ALSA is not installed or on other systems.
void QuietAlsaLibraryErrors();

}  // namespace zr::detail
