// Renders a template off-screen and writes the frame as PNG, for looking at
// examples without the app:
//   render_example TEMPLATE OUT.png [--seconds S] [--size WxH] [--scale K] [--window]
//                  [--msaa N] [--shadow-map N]
// e.g. render_example Examples/Render3D /tmp/render3d.png --seconds 0.3
// --msaa (samples per pixel, 0 for none) and --shadow-map (pixels a side)
// lower the quality for quick looks; the defaults are the game's.
// --window draws through the SDL window backend instead (needs a display, or
// xvfb-run), presenting every frame, and saves the last one.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderBackend.h"

namespace {

int Usage(const char* why) {
  std::fprintf(stderr,
               "render_example: %s\nusage: render_example TEMPLATE OUT.png [--seconds S] [--size WxH] "
               "[--scale K] [--window] [--msaa N] [--shadow-map N]\n",
               why);
  return 2;
}

bool ParseFloat(const char* s, float& out) {
  char* end = nullptr;
  out = std::strtof(s, &end);
  return end && *end == '\0' && end != s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage("a template and an output path are needed");
  std::string templatePath = argv[1], out = argv[2];
  float seconds = 0.3f, scale = 1.0f;
  int width = 540, height = 960;
  bool window = false;
  zr::RenderQuality quality;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--window") {
      window = true;
      continue;
    }
    if (i + 1 >= argc) return Usage(("missing value after " + a).c_str());
    const char* v = argv[++i];
    if (a == "--seconds") {
      if (!ParseFloat(v, seconds) || seconds < 0 || seconds > 600) return Usage("--seconds takes 0..600");
    } else if (a == "--scale") {
      if (!ParseFloat(v, scale) || scale <= 0 || scale > 1) return Usage("--scale takes (0, 1]");
    } else if (a == "--size") {
      if (std::sscanf(v, "%dx%d", &width, &height) != 2 || width < 16 || height < 16 || width > 8192 ||
          height > 8192)
        return Usage("--size takes WxH, 16..8192 each");
    } else if (a == "--msaa") {
      if (std::sscanf(v, "%d", &quality.msaaSamples) != 1 || quality.msaaSamples < 0 ||
          quality.msaaSamples > zr::RenderQuality::kMaxSamples)
        return Usage("--msaa takes 0..16");
    } else if (a == "--shadow-map") {
      if (std::sscanf(v, "%d", &quality.shadowMapSize) != 1 ||
          quality.shadowMapSize < zr::RenderQuality::kMinShadowMapSize ||
          quality.shadowMapSize > zr::RenderQuality::kMaxShadowMapSize)
        return Usage("--shadow-map takes 64..8192");
    } else {
      return Usage(("unknown flag " + a).c_str());
    }
  }

  if (!zr::Resources::UseDefaultRoot(argv[0])) return Usage("no resources folder found");
  zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
  zr::Engine engine;
  engine.SetFixedFrameTime(1.0f / 60.0f);
  engine.scenes().CreateScene("Example");

  zr::BackendOptions options;
  options.kind = window ? zr::BackendKind::Window : zr::BackendKind::Offscreen;
  options.vsync = false;
  options.width = width;
  options.height = height;
  options.quality = quality;
  std::string error;
  auto backend = zr::RenderBackend::Create(options, &error);
  if (!backend) return Usage(error.c_str());
  zr::Screen::SetRenderScale(scale);

  if (!zr::Instantiate(templatePath)) return Usage(("cannot build " + templatePath).c_str());
  if (window) {
    // The window presents every frame, as the app's loop would.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int f = 0; f < frames; ++f) {
      if (!backend->PollEvents()) break;
      engine.Frame();
      backend->RenderFrame();
    }
  } else {
    engine.RunSeconds(seconds);
  }
  backend->RenderFrame();
  zr::FrameImage image;
  if (!backend->ReadFrame(image)) return Usage("no frame was rendered");
  if (!zr::WritePng(out, image, &error)) return Usage(error.c_str());
  std::printf("%s: %dx%d at %.2f s\n", out.c_str(), image.width, image.height, seconds);
  return 0;
}
