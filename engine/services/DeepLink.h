#pragma once
// The URL parameters the app was launched or resumed with ("optout=1&x=y"),
// as the platform's deep-link class hands them over. On the desktop they come
// from the command line (--url-params); empty when there are none.
#include <string>

namespace zr::services {

std::string LaunchUrlParameter();
void SetLaunchUrlParameter(std::string parameters);

}  // namespace zr::services
