#include "app/AppSettings.h"

#include "engine/platform/Settings.h"

namespace ziprail {

void DefineAppSettings() {
  // Base URL of the data server (configuration sheet and stage list); empty
  // means no server: the game plays from its cache and built-in data.
  zr::Settings::Define("data_server_url", "");
  // Font files used for text; empty picks the installed defaults.
  zr::Settings::Define("font_latin", "");
  zr::Settings::Define("font_japanese", "");
}

}  // namespace ziprail
