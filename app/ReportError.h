#pragma once
// How the app tells the user that a run could not start or had to stop.
#include <string_view>

namespace ziprail {

// Writes "ziprail: <message>" through the log, in any build, so that the
// secrets masked on every other line are masked here too: a message may
// quote outside input (a script's press path, a file name) that holds one.
void ReportError(std::string_view message);

}  // namespace ziprail
