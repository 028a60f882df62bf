/*
 * Keeps one launch-parameter text in the run's state; setting it replaces the whole text unparsed,
 * and reading returns a copy.
 */
#include "engine/services/DeepLink.h"

#include "engine/state/StateContext.h"

namespace zr::services {
namespace {
struct LaunchParameters {
  std::string text;
};
}  // namespace

std::string LaunchUrlParameter() { return StateContext::Current().Get<LaunchParameters>().text; }

void SetLaunchUrlParameter(std::string parameters) {
  StateContext::Current().Get<LaunchParameters>().text = std::move(parameters);
}

}  // namespace zr::services
