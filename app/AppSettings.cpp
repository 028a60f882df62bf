#include "app/AppSettings.h"

#include <charconv>

#include "engine/desktopads/DesktopAdMediation.h"
#include "engine/platform/Settings.h"
#include "engine/services/DesktopAnalytics.h"

namespace ziprail {
namespace {

// The setting as a whole number, or the fallback with a note of why.
int WholeNumber(const char* key, int fallback, std::string& notes) {
  const std::string text = zr::Settings::Get(key);
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (!text.empty() && ec == std::errc() && end == last) return value;
  if (!notes.empty()) notes += "; ";
  notes += std::string(key) + " '" + text + "' is not a whole number, using " + std::to_string(fallback);
  return fallback;
}

}  // namespace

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
  // The consent service: its host, or for a local service a base URL
  // ("http://127.0.0.1:8080/"); empty means the developer-info asset's host
  // (none built in: tracking is then allowed without asking).
  zr::Settings::Define("consent_domain", "");
  // The ad SDK's key; a secret with no built-in value.
  zr::Settings::Define("max_sdk_key", "", /*secret=*/true);
  // Font files used for text; empty picks the installed defaults.
  zr::Settings::Define("font_latin", "");
  zr::Settings::Define("font_japanese", "");
  // Stage number a stand-alone in-game scene (--scene InGame) plays; 0 means the first stage.
  zr::Settings::Define("standalone_stage_no", "0");
  // A stage template a stand-alone in-game scene plays instead ("Examples/TrapShowcase/Cannon").
  zr::Settings::Define("standalone_stage_template", "");
  // The configuration sheet a stand-alone in-game scene plays with, a JSON
  // object of sheet values ({"immediate_clear": 0} turns the landing
  // countdown on); empty means the built-in defaults.
  zr::Settings::Define("standalone_config", "");
  // The desktop ad service's behaviour (fill rate, latency, failures, timers)
  // and the analytics collector, queue cap and batch size.
  zr::services::DesktopAdMediation::DefineSettings();
  zr::services::DesktopAnalytics::DefineSettings();
  // An ad format to show as soon as it is loaded, for looking at the ads.
  zr::Settings::Define("debug_show_ad", "");
  // 0 makes the game believe the device has no internet connection (the offline modal).
  zr::Settings::Define("internet_reachable", "1");
  // Render quality (window and off-screen): multisampling per pixel (0 for
  // none) and the shadow map's size. Lower them for runs that only check
  // what is drawn; the defaults are what players see.
  const zr::RenderQuality quality;
  zr::Settings::Define("render_msaa_samples", std::to_string(quality.msaaSamples));
  zr::Settings::Define("render_shadow_map_size", std::to_string(quality.shadowMapSize));
}

zr::RenderQuality RenderQualityFromSettings(std::string* note) {
  const zr::RenderQuality defaults;
  std::string notes;
  zr::RenderQuality asked;
  asked.msaaSamples = WholeNumber("render_msaa_samples", defaults.msaaSamples, notes);
  asked.shadowMapSize = WholeNumber("render_shadow_map_size", defaults.shadowMapSize, notes);
  std::string clampNote;
  const zr::RenderQuality quality = asked.Clamped(&clampNote);
  if (!clampNote.empty()) notes += (notes.empty() ? "" : "; ") + clampNote;
  if (note) *note = notes;
  return quality;
}

}  // namespace ziprail
