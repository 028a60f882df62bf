/*
 * Plays the part of an ad mediation service on the desktop: loads take time, may fail or find no
 * fill, and ads are drawn over the game. The public methods forward to a shared State with one
 * slot per format. StartLoad sets a timer, Advance counts it down, and FinishLoad fills the slot
 * and raises the callbacks. Show moves a loaded full-screen ad from its slot to the screen, while
 * banner and rectangle are redrawn by UpdateStrips from what their slots say. Advance is driven by
 * an engine hook added at the first load, or by the owner when there is no engine.
 */
#include "engine/desktopads/DesktopAdMediation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/desktopads/AdCreatives.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/math/Random.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"

namespace zr::services {
namespace {

constexpr std::string_view kTag = "DesktopAds: ";
// Above every canvas of the game.
constexpr int kOverlaySortingOrder = 30000;
// The screen counts as a phone this many units wide, whatever its pixels; Density derives the
// scale from it.
constexpr float kScreenWidthDp = 360.f;

// The networks a mediation service spreads its loads over.
constexpr const char* kNetworks[] = {"AppLovin", "Google AdMob", "Unity Ads", "Meta Audience Network",
                                     "ironSource"};

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::MRec:
      return "rectangle";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  return "?";
}

// The cast to unsigned char is required: std::tolower is undefined for negative values, which a
// plain char may hold for non-ASCII bytes.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The result is a view into the caller's text and lives no longer than that text.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The setting as a number in [low, high]; `fallback` (logged) otherwise.
float NumberSetting(std::string_view key, float fallback, float low, float high) {
  const std::string text = Settings::Get(key);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The number must take up the whole text, so "0.5s" falls back. Empty text needs its own test,
  // since strtod then returns 0 with `end` on the terminator. The finite test turns away "inf" and
  // "nan", which strtod accepts.
  if (!text.empty() && end && *end == '\0' && std::isfinite(value) && value >= low && value <= high)
    return static_cast<float>(value);
  Log::Warning(std::string(kTag) + "the setting " + std::string(key) + " = '" + text +
               "' is not a number from " + std::to_string(low) + " to " + std::to_string(high) + "; using " +
               std::to_string(fallback));
  return fallback;
}

// The state of one format. `loading` and `waitingRetry` share `timer` and are not set together:
// FinishLoad clears the first before it sets the second, and StartLoad does the reverse.
struct Slot {
  std::string id;
  bool created = false;
  bool loading = false;
  bool ready = false;        // loaded and not yet shown (full screen) / on hand (banner, rectangle)
  bool wantVisible = false;  // banner, rectangle: asked to show
  float timer = 0;           // load time left, or the wait before a retry
  bool waitingRetry = false;
  AdInfo info;
  int creative = 0;
};

}  // namespace

// Kept behind a shared pointer because the engine hook and the ads' buttons can outlive the
// mediation object. They hold weak pointers to it and do nothing once it is gone.
struct DesktopAdMediation::State {
  Options options;
  AdCallbackList callbacks;
  RandomSource random;
  int loads = 0;
  Slot banner, mrec, interstitial, rewarded;
  Color bannerBackground{1.f, 1.f, 1.f, 1.f};

  // The full-screen ad on screen, if any.
  AdFormat showing = AdFormat::Banner;
  bool fullScreen = false;
  float elapsed = 0;
  bool rewardGranted = false;
  AdInfo showingInfo;
  int showingCreative = 0;

  // Callbacks due on the next Advance (a display failure comes back a frame later, as from a real service).
  std::vector<std::function<void()>> due;

  // The overlay.
  Ref<SceneObject> root;
  Ref<SceneObject> bannerView, mrecView, fullView;
  Ref<Text> countdown;
  Ref<SceneObject> closeButton;
  // The load numbers of the creatives now drawn, compared with the slots' own to see whether a
  // strip must be rebuilt. -1 matches no load and so forces it.
  int bannerCreativeShown = -1, mrecCreativeShown = -1;
  float builtDensity = 0;
  // Watches the token owned by the hook's own function. When the engine drops the hook the token
  // dies with it, and HookEngine can add a new one.
  std::weak_ptr<int> hook;
  std::weak_ptr<State> self;

  Slot& SlotOf(AdFormat format) {
    switch (format) {
      case AdFormat::Banner:
        return banner;
      case AdFormat::MRec:
        return mrec;
      case AdFormat::Interstitial:
        return interstitial;
      case AdFormat::Rewarded:
        return rewarded;
    }
    return banner;
  }

  // A screen 1080 pixels wide gives 3. The lower bound of one pixel keeps the result above zero,
  // because GetBannerLayout divides by it.
  static float Density() { return std::max(1, Screen::width()) / kScreenWidthDp; }

  void TraceAd(std::string_view what, AdFormat format, const std::string& id, std::string_view network = {},
               std::string_view detail = {}) {
    Trace::Event("ad", {{"what", what},
                        {"format", FormatName(format)},
                        {"ad_unit", id},
                        {"network", network},
                        {"detail", detail}});
  }

  void HookEngine() {
    if (!hook.expired()) return;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;  // the owner advances
    // The hook needs its own id to remove itself, but the id exists only after AddHook returns.
    // The shared token is captured first and filled in afterwards.
    auto token = std::make_shared<int>(0);
    hook = token;
    *token = engine->AddHook(FramePhase::Update, [weak = self, engine, token] {
      // The locked pointer keeps the state alive through the whole Advance, even if a callback
      // lets go of the mediation object. Unscaled time keeps ads running while the game's time
      // scale is at zero.
      if (const auto state = weak.lock())
        state->Advance(Time::unscaledDeltaTime());
      else
        engine->RemoveHook(*token);
    });
  }

  void StartLoad(AdFormat format, const std::string& id) {
    Slot& slot = SlotOf(format);
    // Taken over even while a load is running, so that load answers for the ad unit asked for
    // last.
    slot.id = id;
    if (slot.loading) return;
    if (slot.ready && (format == AdFormat::Interstitial || format == AdFormat::Rewarded)) {
      // Already loaded: the service answers again that it is.
      const AdInfo info = slot.info;
      // Queued rather than raised here, so the caller never gets the answer inside its own load
      // call. Capturing `this` is enough, since the queue is a member of this object.
      due.push_back([this, format, id, info] { callbacks.Raise(format, &AdCallbacks::loaded, id, info); });
      return;
    }
    slot.loading = true;
    slot.waitingRetry = false;
    // Even a latency of 0 waits for the next Advance, which is where the timer is looked at.
    slot.timer = options.loadLatencySeconds;
    TraceAd("load", format, id);
    HookEngine();
  }

  void FinishLoad(AdFormat format) {
    Slot& slot = SlotOf(format);
    // Cleared before the callbacks below, so that a handler of a failed load can ask for another
    // at once; StartLoad would ignore it otherwise.
    slot.loading = false;
    const bool failed = options.loadFailed.count(format) > 0;
    // No random number is drawn when the failure is forced or the fill rate is 1, so the seeded
    // sequence moves on just for loads that are left to chance.
    const bool filled = !failed && (options.fillRate >= 1.f || random.value() < options.fillRate);
    if (!filled) {
      const AdErrorInfo error{failed ? AdErrorCode::AdLoadFailed : AdErrorCode::NoFill,
                              failed ? "load failed (ads_load_failed)" : "no fill"};
      TraceAd("load_failed", format, slot.id, {}, Enum::Name(error.code));
      if (format == AdFormat::Banner || format == AdFormat::MRec) {
        // Banners and rectangles try again by themselves.
        slot.waitingRetry = true;
        slot.timer = kBannerRetrySeconds;
      }
      // Interstitial and rewarded ads get no retry here; the game has to load again after this
      // callback.
      callbacks.Raise(format, &AdCallbacks::loadFailed, slot.id, error);
      return;
    }
    // One counter serves all formats, and creative and network both follow from it. With four
    // creatives and five networks, load 5 shows creative 1 from network 0, and a pairing returns
    // after 20 loads.
    const int n = loads++;
    slot.ready = true;
    slot.creative = n;
    slot.info = AdInfo{slot.id, kNetworks[n % std::size(kNetworks)], format};
    TraceAd("loaded", format, slot.id, slot.info.networkName);
    // Raised last, when the slot is complete, so a handler may show the ad straight away.
    callbacks.Raise(format, &AdCallbacks::loaded, slot.id, slot.info);
  }

  // Meant for the two full-screen formats. The checks run in order: another ad on screen, then no
  // ad loaded for this unit, then a failure asked for by the options. Failures are queued for the
  // next Advance, whereas success raises `displayed` before returning.
  void Show(AdFormat format, const std::string& id) {
    Slot& slot = SlotOf(format);
    TraceAd("show", format, id);
    AdErrorInfo error;
    bool fail = true;
    if (fullScreen) {
      error = {AdErrorCode::FullscreenAdAlreadyShowing, "another ad is showing"};
    } else if (!slot.ready || slot.id != id) {
      error = {AdErrorCode::FullscreenAdNotReady, "no ad is loaded"};
    } else if (options.displayFailed.count(format)) {
      error = {AdErrorCode::AdDisplayFailed, "display failed (ads_display_failed)"};
      // A forced failure uses up the loaded ad, so the game must load again. The two refusals
      // above leave the slot as it was.
      slot.ready = false;
    } else {
      fail = false;
    }
    if (fail) {
      // A format that has not loaded anything yet has no info to report, so one is made from the
      // requested id with an empty network name.
      const AdInfo info = slot.info.adUnitIdentifier.empty() ? AdInfo{id, "", format} : slot.info;
      TraceAd("display_failed", format, id, info.networkName, Enum::Name(error.code));
      due.push_back([this, format, id, error, info] {
        callbacks.Raise(format, &AdCallbacks::displayFailed, id, error, info);
      });
      HookEngine();
      return;
    }
    // The ad's details move from the slot to the `showing` fields, which frees the slot to load
    // the next ad while this one is on screen.
    slot.ready = false;
    fullScreen = true;
    showing = format;
    elapsed = 0;
    rewardGranted = false;
    showingInfo = slot.info;
    showingCreative = slot.creative;
    BuildFullScreen();
    TraceAd("displayed", format, id, showingInfo.networkName);
    callbacks.Raise(format, &AdCallbacks::displayed, id, showingInfo);
    HookEngine();
  }

  void CloseFullScreen() {
    // A second close finds nothing to do, so `hidden` is raised once per ad.
    if (!fullScreen) return;
    fullScreen = false;
    if (auto* v = fullView.get()) {
      // Gone from the screen and from look-ups by path now (a next ad may
      // open in the same frame); freed at the end of the frame.
      v->SetActive(false);
      v->SetName(v->name() + " (closed)");
      Engine::Current().Destroy(v);
    }
    // Forgotten before the callback: if a handler of `hidden` opens the next ad, BuildFullScreen
    // then finds no old view to destroy.
    fullView = {};
    const AdFormat format = showing;
    TraceAd("hidden", format, showingInfo.adUnitIdentifier, showingInfo.networkName,
            format == AdFormat::Rewarded ? (rewardGranted ? "rewarded" : "closed early") : "");
    callbacks.Raise(format, &AdCallbacks::hidden, showingInfo.adUnitIdentifier, showingInfo);
  }

  void Click(AdFormat format, const AdInfo& info) {
    TraceAd("clicked", format, info.adUnitIdentifier, info.networkName);
    callbacks.Raise(format, &AdCallbacks::clicked, info.adUnitIdentifier, info);
    if (format == AdFormat::Banner || format == AdFormat::MRec) {
      // A click opens the advertiser's page over the app, and the player comes back.
      callbacks.Raise(format, &AdCallbacks::expanded, info.adUnitIdentifier, info);
      callbacks.Raise(format, &AdCallbacks::collapsed, info.adUnitIdentifier, info);
    }
  }

  void Advance(float seconds) {
    // The queue is emptied before the calls are made. A handler that queues another answer, for
    // example by loading an ad that is ready, has it delivered on the next Advance and does not
    // disturb this loop.
    const auto now = std::move(due);
    due.clear();
    for (const auto& call : now) call();

    for (AdFormat format : {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded}) {
      Slot& slot = SlotOf(format);
      if (!slot.loading && !slot.waitingRetry) continue;
      // One timer serves both the load and the wait before a retry. When the wait is over
      // StartLoad sets it to the latency again, so an unfilled banner takes kBannerRetrySeconds
      // plus the latency until its next result.
      slot.timer -= seconds;
      if (slot.timer > 0) continue;
      if (slot.waitingRetry) {
        slot.waitingRetry = false;
        StartLoad(format, slot.id);
      } else {
        FinishLoad(format);
      }
    }

    if (fullScreen) {
      elapsed += seconds;
      // Granted once, when the time is reached and not when the ad is closed. The ad stays open
      // afterwards until the player closes it.
      if (showing == AdFormat::Rewarded && !rewardGranted && elapsed >= options.rewardedSeconds) {
        rewardGranted = true;
        TraceAd("reward", showing, showingInfo.adUnitIdentifier, showingInfo.networkName);
        callbacks.Raise(AdFormat::Rewarded, &AdCallbacks::rewardReceived, showingInfo.adUnitIdentifier,
                        showingInfo);
      }
      // A handler of the reward may have closed the ad already; UpdateFullScreen then finds no
      // view and returns.
      UpdateFullScreen();
    }
    // Run on each Advance, so a strip asked for earlier appears once its load is done, and a new
    // screen width is noticed.
    UpdateStrips();
  }

  // ---- drawing ----

  SceneObject* EnsureRoot() {
    if (SceneObject* r = root.get()) {
      if (std::abs(builtDensity - Density()) < 1e-4f) return r;
      Engine::Current().DestroyImmediate(r);  // the screen changed size: build again
    }
    // Without an engine nothing can be drawn, and callers treat null as a reason to skip drawing.
    // Loads, timers and callbacks carry on all the same.
    if (!Engine::TryCurrent()) return nullptr;
    SceneObject* r = SceneObject::Create("AdOverlay");
    r->AddComponent<Canvas>()->SetSortingOrder(kOverlaySortingOrder);
    // The overlay has to outlast a change of scene, as the ads belong to the app and not to one
    // scene.
    DontDestroyOnLoad(*r);
    root = Ref<SceneObject>(r);
    builtDensity = Density();
    // The strips went with the old root. With their references and numbers reset, UpdateStrips
    // draws them anew.
    bannerView = mrecView = fullView = {};
    bannerCreativeShown = mrecCreativeShown = -1;
    return r;
  }

  void UpdateStrips() {
    const bool bannerOn = banner.created && banner.wantVisible && banner.ready;
    const bool mrecOn = mrec.created && mrec.wantVisible && mrec.ready;
    // No overlay is made until a strip is first visible. Once there is one, the code goes on even
    // with both strips off, because it still has to hide them.
    if (!bannerOn && !mrecOn && !root.get()) return;
    SceneObject* r = EnsureRoot();
    if (!r) return;
    if (bannerOn && (!bannerView.get() || bannerCreativeShown != banner.creative)) {
      if (auto* old = bannerView.get()) Engine::Current().DestroyImmediate(old);
      // The click handler gets its own copy, so a click reports the ad that was drawn, whatever
      // the slot has loaded since.
      const AdInfo info = banner.info;
      bannerView = Ref<SceneObject>(BuildBanner(*r, Density(), Creative(banner.creative), info.networkName,
                                                bannerBackground, [weak = self, info] {
                                                  if (auto s = weak.lock()) s->Click(AdFormat::Banner, info);
                                                }));
      bannerCreativeShown = banner.creative;
    }
    if (mrecOn && (!mrecView.get() || mrecCreativeShown != mrec.creative)) {
      if (auto* old = mrecView.get()) Engine::Current().DestroyImmediate(old);
      const AdInfo info = mrec.info;
      mrecView = Ref<SceneObject>(
          BuildRectangle(*r, Density(), Creative(mrec.creative), info.networkName, [weak = self, info] {
            if (auto s = weak.lock()) s->Click(AdFormat::MRec, info);
          }));
      mrecCreativeShown = mrec.creative;
    }
    // A hidden strip keeps its objects, so showing the same creative again needs no rebuild.
    if (auto* v = bannerView.get()) v->SetActive(bannerOn);
    if (auto* v = mrecView.get()) v->SetActive(mrecOn);
  }

  void BuildFullScreen() {
    SceneObject* r = EnsureRoot();
    if (!r) return;
    if (auto* old = fullView.get()) Engine::Current().DestroyImmediate(old);
    const AdInfo info = showingInfo;
    const AdFormat format = showing;
    FullScreenParts parts = BuildFullScreenAd(
        *r, Density(), format == AdFormat::Rewarded ? "Rewarded" : "Interstitial", Creative(showingCreative),
        info.networkName,
        [weak = self, format, info] {
          if (auto s = weak.lock()) s->Click(format, info);
        },
        [weak = self] {
          if (auto s = weak.lock()) s->CloseFullScreen();
        });
    fullView = Ref<SceneObject>(parts.root);
    countdown = Ref<Text>(parts.countdown);
    closeButton = Ref<SceneObject>(parts.close);
    // Sets the countdown and the close button before the first frame is drawn. An interstitial
    // would otherwise start with both visible in the same corner.
    UpdateFullScreen();
  }

  void UpdateFullScreen() {
    if (!fullView.get()) return;
    Text* text = countdown.get();
    SceneObject* close = closeButton.get();
    if (showing == AdFormat::Interstitial) {
      // With a countdown of 5 seconds, 4.2 elapsed leaves 0.8 and shows 1; at 5 nothing is left
      // and the ad can be closed. Rounding up means 0 is not shown while the player still has to
      // wait.
      const float left = std::max(0.f, options.interstitialCountdownSeconds - elapsed);
      const bool canClose = left <= 0.f;
      if (close) close->SetActive(canClose);
      if (text) {
        // The text's parent is the round badge, which covers the same spot as the close button, so
        // exactly one of the two is active.
        text->sceneObject().transform().parent()->sceneObject().SetActive(!canClose);
        text->SetText(std::to_string(static_cast<int>(std::ceil(left))));
      }
    } else {
      // Rewarded: the close button is always there; closing early forfeits the reward.
      if (close) close->SetActive(true);
      if (text) {
        const float left = std::max(0.f, options.rewardedSeconds - elapsed);
        text->SetText(rewardGranted
                          ? "Reward granted"
                          : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s");
      }
    }
  }

  // 0 means either that the time is up or that no ad of this format is on screen; IsVisible tells
  // the two apart.
  float SecondsLeft(AdFormat format) const {
    if (!fullScreen || showing != format) return 0;
    const float total =
        format == AdFormat::Rewarded ? options.rewardedSeconds : options.interstitialCountdownSeconds;
    return std::max(0.f, total - elapsed);
  }
};

DesktopAdMediation::DesktopAdMediation(Options options) : _state(std::make_shared<State>()) {
  // A weak pointer to itself can be set only after the shared pointer exists, and before any load
  // or drawing copies it into a handler.
  _state->self = _state;
  _state->options = std::move(options);
  // Options built in code skip the range checks of FromAppSettings, so they are brought into range
  // here too.
  _state->options.fillRate = std::clamp(_state->options.fillRate, 0.f, 1.f);
  _state->options.loadLatencySeconds = std::max(0.f, _state->options.loadLatencySeconds);
  _state->random.InitState(_state->options.seed);
}

DesktopAdMediation::~DesktopAdMediation() {
  // The overlay is destroyed by hand because it survives scene changes. During shutdown it is left
  // to the engine. The frame hook needs no call here: it removes itself when it next runs and
  // finds the state gone.
  if (Engine::TryCurrent() && !Engine::Current().isShuttingDown())
    if (auto* r = _state->root.get()) Engine::Current().Destroy(r);
}

// The numeric defaults repeat the fallbacks in FromAppSettings, so change both together.
// FromAppSettings reads these keys.
void DesktopAdMediation::DefineSettings() {
  Settings::Define("ads_fill_rate", "1");
  Settings::Define("ads_load_latency", "0.5");
  Settings::Define("ads_load_failed", "");
  Settings::Define("ads_display_failed", "");
  Settings::Define("ads_interstitial_countdown", "5");
  Settings::Define("ads_rewarded_seconds", "15");
}

// Reads a comma-separated list, ignoring case, spaces and empty entries. "Banner, foo,,mrec" gives
// banner and rectangle and appends "foo" to `unknown`, which may be null when the caller does not
// care.
std::set<AdFormat> DesktopAdMediation::ParseFormats(std::string_view text, std::string* unknown) {
  std::set<AdFormat> formats;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string name = Lower(TrimSpaces(text.substr(0, comma)));
    // After the last entry there is no comma, and the rest becomes empty, which ends the loop.
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    if (name.empty()) continue;
    if (name == "all") {
      formats = {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded};
    } else if (name == "banner") {
      formats.insert(AdFormat::Banner);
    } else if (name == "rectangle" || name == "mrec") {
      formats.insert(AdFormat::MRec);
    } else if (name == "interstitial") {
      formats.insert(AdFormat::Interstitial);
    } else if (name == "rewarded") {
      formats.insert(AdFormat::Rewarded);
    } else if (unknown) {
      *unknown += (unknown->empty() ? "" : ", ") + name;
    }
  }
  return formats;
}

std::shared_ptr<DesktopAdMediation> DesktopAdMediation::FromAppSettings() {
  Options o;
  o.fillRate = NumberSetting("ads_fill_rate", 1.f, 0.f, 1.f);
  o.loadLatencySeconds = NumberSetting("ads_load_latency", 0.5f, 0.f, 3600.f);
  o.interstitialCountdownSeconds = NumberSetting("ads_interstitial_countdown", 5.f, 0.f, 3600.f);
  o.rewardedSeconds = NumberSetting("ads_rewarded_seconds", 15.f, 0.f, 3600.f);
  for (auto [key, target] :
       {std::pair{"ads_load_failed", &o.loadFailed}, std::pair{"ads_display_failed", &o.displayFailed}}) {
    std::string unknown;
    *target = ParseFormats(Settings::Get(key), &unknown);
    // Unknown names are reported but do not void the others in the same list.
    if (!unknown.empty())
      Log::Warning(std::string(kTag) + "the setting " + key + " names unknown formats (" + unknown +
                   "); known: banner, rectangle, interstitial, rewarded, all");
  }
  return std::make_shared<DesktopAdMediation>(std::move(o));
}

int DesktopAdMediation::AddCallbacks(AdFormat format, AdCallbacks callbacks) {
  return _state->callbacks.Add(format, std::move(callbacks));
}

void DesktopAdMediation::RemoveCallbacks(int id) { _state->callbacks.Remove(id); }

void DesktopAdMediation::CreateBanner(const std::string& adUnitId) {
  Slot& slot = _state->banner;
  // Asking again for the same unit keeps the ad and its visibility. Another unit starts from a
  // blank slot, which also forgets an earlier ShowBanner, so it must be shown again.
  if (slot.created && slot.id == adUnitId) return;
  slot = Slot{};
  slot.created = true;
  _state->StartLoad(AdFormat::Banner, adUnitId);
}

void DesktopAdMediation::SetBannerBackgroundColor(const std::string&, Color color) {
  _state->bannerBackground = color;
  _state->bannerCreativeShown = -1;  // drawn again with the colour
}

void DesktopAdMediation::ShowBanner(const std::string& adUnitId) {
  _state->TraceAd("show", AdFormat::Banner, adUnitId);
  // May come before the load is done. The wish is remembered, and a later Advance shows the strip
  // when it is ready.
  _state->banner.wantVisible = true;
  _state->UpdateStrips();
}

void DesktopAdMediation::HideBanner(const std::string& adUnitId) {
  _state->TraceAd("hide", AdFormat::Banner, adUnitId);
  _state->banner.wantVisible = false;
  _state->UpdateStrips();
}

AdLayout DesktopAdMediation::GetBannerLayout(const std::string&) {
  if (!_state->banner.created) return {};
  // The layout is in density-independent units, measured from the top of the screen. On 1080 x
  // 1920 pixels without a bottom inset the density is 3 and the height 640, so the banner lies at
  // 20, 590 and measures 320 x 50.
  const float screenHeightDp = Screen::height() / State::Density();
  const float bottomInsetDp = Screen::safeArea().y / State::Density();
  return {(kScreenWidthDp - kBannerWidthDp) / 2.f, screenHeightDp - bottomInsetDp - kBannerHeightDp,
          kBannerWidthDp, kBannerHeightDp};
}

void DesktopAdMediation::CreateMRec(const std::string& adUnitId) {
  Slot& slot = _state->mrec;
  // The same rule as in CreateBanner: a different unit resets the slot, including the wish to be
  // visible.
  if (slot.created && slot.id == adUnitId) return;
  slot = Slot{};
  slot.created = true;
  _state->StartLoad(AdFormat::MRec, adUnitId);
}

void DesktopAdMediation::ShowMRec(const std::string& adUnitId) {
  _state->TraceAd("show", AdFormat::MRec, adUnitId);
  _state->mrec.wantVisible = true;
  _state->UpdateStrips();
}

void DesktopAdMediation::HideMRec(const std::string& adUnitId) {
  _state->TraceAd("hide", AdFormat::MRec, adUnitId);
  _state->mrec.wantVisible = false;
  _state->UpdateStrips();
}

void DesktopAdMediation::LoadInterstitial(const std::string& adUnitId) {
  _state->StartLoad(AdFormat::Interstitial, adUnitId);
}

bool DesktopAdMediation::IsInterstitialReady(const std::string& adUnitId) {
  // The id is compared as well, since one slot serves all interstitial units and holds the one
  // loaded last.
  return _state->interstitial.ready && _state->interstitial.id == adUnitId;
}

void DesktopAdMediation::ShowInterstitial(const std::string& adUnitId) {
  _state->Show(AdFormat::Interstitial, adUnitId);
}

void DesktopAdMediation::LoadRewardedAd(const std::string& adUnitId) {
  _state->StartLoad(AdFormat::Rewarded, adUnitId);
}

bool DesktopAdMediation::IsRewardedAdReady(const std::string& adUnitId) {
  return _state->rewarded.ready && _state->rewarded.id == adUnitId;
}

void DesktopAdMediation::ShowRewardedAd(const std::string& adUnitId) {
  _state->Show(AdFormat::Rewarded, adUnitId);
}

float DesktopAdMediation::ScreenDensity() { return State::Density(); }

// Meant for an owner that runs without an engine. With the hook in place, the seconds passed here
// come on top of the frame's own.
void DesktopAdMediation::Advance(float seconds) { _state->Advance(seconds); }

bool DesktopAdMediation::IsVisible(AdFormat format) const {
  switch (format) {
    case AdFormat::Banner:
      // For the strips this asks the drawn object, so it is false without an engine or before the
      // first drawing. The full-screen formats below answer from the state alone, drawn or not.
      return _state->bannerView.get() && _state->bannerView->activeSelf();
    case AdFormat::MRec:
      return _state->mrecView.get() && _state->mrecView->activeSelf();
    default:
      return _state->fullScreen && _state->showing == format;
  }
}

float DesktopAdMediation::SecondsLeft(AdFormat format) const { return _state->SecondsLeft(format); }

// Null until something has been drawn, and the object changes when the screen width does, so it
// should not be kept.
SceneObject* DesktopAdMediation::overlay() const { return _state->root.get(); }

}  // namespace zr::services
