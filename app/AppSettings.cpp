#include "app/AppSettings.h"

#include "engine/platform/Settings.h"

namespace ziprail {

void DefineAppSettings() {
  // Base URL of the data server (configuration sheet and stage list); empty
  // means no server: the game plays from its cache and built-in data.
  zr::Settings::Define("data_server_url", "");
  // Attribution (Tenjin) API key; a secret, masked in every log line and dump.
  // No key is built in (anything in the binary can be read out of it): it
  // comes from a settings file or ZIPRAIL_TENJIN_API_KEY, and without one
  // attribution is off.
  zr::Settings::Define("tenjin_api_key", "", /*secret=*/true);
  // Where the per-user remote settings (config_name) come from: an http(s)
  // URL or a file of one JSON object; empty means none (ready at once).
  zr::Settings::Define("remote_settings", "");
  // Font files used for text; empty picks the installed defaults.
  zr::Settings::Define("font_latin", "");
  zr::Settings::Define("font_japanese", "");
  // Stage number a stand-alone in-game scene (--scene InGame) plays; 0 means the first stage.
  zr::Settings::Define("standalone_stage_no", "0");
}

}  // namespace ziprail
