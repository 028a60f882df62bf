#pragma once
// The system's web browser, for the links of the consent dialog and the
// privacy-policy button. The game reaches it through this interface; the
// desktop service starts xdg-open (DesktopSystemBrowser below), and tests
// install a recording double.
#include <memory>
#include <string>
#include <string_view>

namespace zr::services {

class ISystemBrowser {
 public:
  virtual ~ISystemBrowser() = default;
  // Opens `url` in the browser and returns at once. False when the URL is
  // refused (only http and https are opened) or the browser can't be started.
  virtual bool OpenUrl(const std::string& url) = 0;
};

// Whether a URL may be handed to the browser: "http://" or "https://"
// (either case) with a host, and no white space or control characters, so a
// link text can never become a second argument, a local file or a script.
bool IsBrowsableUrl(std::string_view url);

// The desktop browser: every request is traced as "open_url" (the URL as a
// message may show it, and what was done). With Launch it runs xdg-open with
// the URL as its one argument (fork and exec, no shell); with TraceOnly
// (headless and off-screen runs, tests) nothing is started.
class DesktopSystemBrowser final : public ISystemBrowser {
 public:
  enum class Mode { TraceOnly, Launch };
  explicit DesktopSystemBrowser(Mode mode) : _mode(mode) {}
  bool OpenUrl(const std::string& url) override;

 private:
  Mode _mode;
};

// The run's installed browser (never null): a trace-only desktop browser
// until one is installed. Installing null goes back to it.
ISystemBrowser& SystemBrowser();
void InstallSystemBrowser(std::shared_ptr<ISystemBrowser> service);

}  // namespace zr::services
