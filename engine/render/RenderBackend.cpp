/*
 * Decides where frames go: Create settles the native size, builds the requested backend and
 * returns it only if its Start succeeded. Both drawing backends keep one order: make a GL context
 * current, build a GlRenderer on it, then fill _plan and render it for each frame. The window
 * backend also turns SDL events into Input calls and passes size changes to Screen, whose size the
 * coordinate conversions read. When Start fails halfway the destructor cleans up, so each handle
 * stays null until it is really acquired.
 */
#include "engine/render/RenderBackend.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <cstdio>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_OVERRIDES
#include <stb_image_write.h>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/FramePlan.h"
#include "engine/render/GlRenderer.h"

namespace zr {

// The messages quote the member's original value while q carries the corrected one: 32 samples
// give "MSAA samples 32 out of 0..16, using 16". With nothing to correct, *note is overwritten
// with an empty string.
RenderQuality RenderQuality::Clamped(std::string* note) const {
  RenderQuality q = *this;
  std::string notes;
  if (q.msaaSamples < 0 || q.msaaSamples > kMaxSamples) {
    q.msaaSamples = q.msaaSamples < 0 ? 0 : kMaxSamples;
    notes += "MSAA samples " + std::to_string(msaaSamples) + " out of 0.." + std::to_string(kMaxSamples) +
             ", using " + std::to_string(q.msaaSamples);
  }
  if (q.shadowMapSize < kMinShadowMapSize || q.shadowMapSize > kMaxShadowMapSize) {
    q.shadowMapSize = q.shadowMapSize < kMinShadowMapSize ? kMinShadowMapSize : kMaxShadowMapSize;
    if (!notes.empty()) notes += "; ";
    notes += "shadow map size " + std::to_string(shadowMapSize) + " out of " +
             std::to_string(kMinShadowMapSize) + ".." + std::to_string(kMaxShadowMapSize) + ", using " +
             std::to_string(q.shadowMapSize);
  }
  if (note) *note = notes;
  return q;
}

namespace {

class NullBackend final : public RenderBackend {
 public:
  BackendKind kind() const override { return BackendKind::Null; }
  bool PollEvents() override { return true; }
  void RenderFrame() override {}
  bool ReadFrame(FrameImage& out) override {
    out = FrameImage{};
    return false;
  }
};

// ------------------------------------------------------------ off-screen (EGL)

class OffscreenBackend final : public RenderBackend {
 public:
  // The renderer goes first, while its context is still current, since GL objects can only be
  // deleted through a current context. The context is then unbound, because destroying one that is
  // still current is merely deferred.
  ~OffscreenBackend() override {
    _gl.reset();
    if (_display != EGL_NO_DISPLAY) {
      eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      if (_context != EGL_NO_CONTEXT) eglDestroyContext(_display, _context);
      // No eglTerminate: Mesa unloads its driver then, and the display is
      // shared by the process anyway (a later backend gets it again).
      eglReleaseThread();
    }
  }

  bool Start(const RenderQuality& quality, std::string* error) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return Fail(error, "EGL has no eglGetPlatformDisplayEXT");
    _display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (_display == EGL_NO_DISPLAY) return Fail(error, "no surfaceless EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(_display, &major, &minor)) {
      // Back to none, so that the destructor makes no EGL calls on a display that was never
      // initialised.
      _display = EGL_NO_DISPLAY;
      return Fail(error, "eglInitialize failed");
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return Fail(error, "eglBindAPI(OpenGL ES) failed");
    // The surface type is spelled out because EGL otherwise asks for window support, which a
    // surfaceless display need not offer.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES3_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(_display, configAttribs, &config, 1, &count) || count == 0)
      return Fail(error, "no EGL config for OpenGL ES 3");
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    _context = eglCreateContext(_display, config, EGL_NO_CONTEXT, contextAttribs);
    if (_context == EGL_NO_CONTEXT) return Fail(error, "eglCreateContext (OpenGL ES 3.0) failed");
    if (!eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context))
      return Fail(error, "eglMakeCurrent without a surface failed");
    _gl = std::make_unique<GlRenderer>(quality);
    std::string why;
    if (!_gl->Init(&why)) return Fail(error, why);
    Log::Info("Offscreen rendering: " + _gl->version());
    return true;
  }

  BackendKind kind() const override { return BackendKind::Offscreen; }
  bool PollEvents() override { return true; }
  void RenderFrame() override {
    BuildFramePlan(_plan);
    _gl->Render(_plan);
  }
  bool ReadFrame(FrameImage& out) override { return _gl->ReadFrame(out); }

 private:
  static bool Fail(std::string* error, std::string why) {
    if (error) *error = "off-screen rendering: " + why;
    return false;
  }

  EGLDisplay _display = EGL_NO_DISPLAY;
  EGLContext _context = EGL_NO_CONTEXT;
  std::unique_ptr<GlRenderer> _gl;
  FramePlan _plan;
};

// ------------------------------------------------------------ window (SDL2)

class WindowBackend final : public RenderBackend {
 public:
  // Undoes Start in reverse and checks each step, as Start may have stopped anywhere: after a
  // failed window creation only the SDL video subsystem is shut down.
  ~WindowBackend() override {
    _gl.reset();
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Start(const BackendOptions& o, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(error, SDL_GetError());
    _sdlStarted = true;
    // Attributes must be set before the window is created, because SDL reads them when it picks
    // the window's pixel format.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the frame has its own depth buffer
    _window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) return Fail(error, SDL_GetError());
    _context = SDL_GL_CreateContext(_window);
    if (!_context) return Fail(error, SDL_GetError());
    SDL_GL_MakeCurrent(_window, _context);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    _gl = std::make_unique<GlRenderer>(o.quality);
    std::string why;
    if (!_gl->Init(&why)) return Fail(error, why);
    // On a high-DPI display the drawable can have more pixels than the window size asked for, so
    // Screen gets the real figure here in place of the one set by Create.
    UpdateSize();
    Log::Info("Window rendering: " + _gl->version());
    return true;
  }

  BackendKind kind() const override { return BackendKind::Window; }

  // Drains the whole queue even after a quit event, so input that arrived along with it is still
  // passed on.
  bool PollEvents() override {
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          keepRunning = false;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            UpdateSize();
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // Touches arrive as finger events too; their synthetic mouse copies would count twice.
          if (e.button.which == SDL_TOUCH_MOUSEID) break;
          Input::QueueMouseButton(MouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                  FromWindow(e.button.x, e.button.y));
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          Input::QueueMouseMove(FromWindow(e.motion.x, e.motion.y));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          PointerEventKind kind = e.type == SDL_FINGERDOWN ? PointerEventKind::Down
                                  : e.type == SDL_FINGERUP ? PointerEventKind::Up
                                                           : PointerEventKind::Move;
          // Normalised 0..1 from the top left: to rendering pixels, y up.
          Vector2 p(e.tfinger.x * static_cast<float>(Screen::width()),
                    (1.0f - e.tfinger.y) * static_cast<float>(Screen::height()));
          // SDL finger ids are 64-bit; the mask keeps the low 31 bits, so the int is never
          // negative: 0x80000005 becomes 5. For p, a y of 0.25 on a screen 960 high gives 0.75 *
          // 960 = 720.
          Input::QueueTouch(static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF), kind, p);
          break;
        }
        default:
          break;
      }
    }
    return keepRunning;
  }

  void RenderFrame() override {
    BuildFramePlan(_plan);
    _gl->Render(_plan);
    // The drawable size is asked for afresh each frame, as it can differ from the size the plan
    // was rendered at.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    _gl->BlitToDefault(w, h);
    SDL_GL_SwapWindow(_window);
  }

  bool ReadFrame(FrameImage& out) override { return _gl->ReadFrame(out); }

 private:
  static bool Fail(std::string* error, std::string why) {
    if (error) *error = "window: " + why;
    return false;
  }
  // SDL numbers left, middle and right as 1, 2, 3, while Input gets 0 for left, 1 for right and 2
  // for middle. Further buttons keep their SDL number, 4 and up, so they cannot collide with
  // these.
  static int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
      case SDL_BUTTON_LEFT:
        return 0;
      case SDL_BUTTON_RIGHT:
        return 1;
      case SDL_BUTTON_MIDDLE:
        return 2;
      default:
        return sdlButton;
    }
  }
  void UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    // A zero size, as a minimised window may report, is ignored and the last usable size stays in
    // force.
    if (w > 0 && h > 0) Screen::SetNativeSize(w, h);
  }
  // Divides by the window size in points, not the drawable size, because SDL reports the mouse in
  // points.
  Vector2 FromWindow(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    return WindowToScreenPoint(static_cast<float>(x), static_cast<float>(y), ww, wh);
  }

  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
  bool _sdlStarted = false;
  std::unique_ptr<GlRenderer> _gl;
  FramePlan _plan;
};

}  // namespace

// Each dimension falls back on its own: 0 x 720 becomes 540 x 720. The screen size is set before
// Start, so it stays changed even when null is returned. On failure the local pointer destroys the
// half-started backend, which releases what it had acquired.
std::unique_ptr<RenderBackend> RenderBackend::Create(const BackendOptions& options, std::string* error) {
  const int w = options.width > 0 ? options.width : 540;
  const int h = options.height > 0 ? options.height : 960;
  switch (options.kind) {
    case BackendKind::Null:
      Screen::SetNativeSize(w, h);
      return std::make_unique<NullBackend>();
    case BackendKind::Offscreen: {
      Screen::SetNativeSize(w, h);
      auto b = std::make_unique<OffscreenBackend>();
      if (!b->Start(options.quality, error)) return nullptr;
      return b;
    }
    case BackendKind::Window: {
      Screen::SetNativeSize(w, h);
      BackendOptions o = options;
      o.width = w;
      o.height = h;
      auto b = std::make_unique<WindowBackend>();
      if (!b->Start(o, error)) return nullptr;
      return b;
    }
  }
  if (error) *error = "unknown backend kind";
  return nullptr;
}

// Half a point is added to reach the centre, and y is measured from the bottom to flip it. With a
// 540 x 960 window and a 1080 x 1920 screen, (0, 0) gives x = 0.5 * 1080 / 540 = 1 and y = 959.5 *
// 1920 / 960 = 1919. Window sizes of zero or less count as 1, which avoids a division by zero.
Vector2 WindowToScreenPoint(float x, float y, int windowWidth, int windowHeight) {
  const float ww = static_cast<float>(windowWidth > 0 ? windowWidth : 1);
  const float wh = static_cast<float>(windowHeight > 0 ? windowHeight : 1);
  return Vector2((x + 0.5f) * static_cast<float>(Screen::width()) / ww,
                 (wh - y - 0.5f) * static_cast<float>(Screen::height()) / wh);
}

bool WritePng(const std::string& path, const FrameImage& image, std::string* error) {
  // The encoder gets no buffer length, so the size must match exactly: a 2 x 3 image needs 24
  // bytes. The cast comes first so that the product is computed in size_t rather than int.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    if (error)
      *error = "no image to write (" + std::to_string(image.width) + "x" + std::to_string(image.height) + ")";
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot open " + path + " for writing";
    return false;
  }
  // The write callback returns nothing, so a short write is remembered here; ok is never set back
  // to true, and one bad chunk fails the whole file.
  struct Sink {
    std::FILE* f;
    bool ok = true;
  } sink{f};
  int ok = stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* s = static_cast<Sink*>(context);
        if (std::fwrite(data, 1, static_cast<size_t>(size), s->f) != static_cast<size_t>(size)) s->ok = false;
      },
      &sink, image.width, image.height, 4, image.rgba.data(), image.width * 4);
  // Buffered bytes may be written only at close, so a full disk can show up first here. Closing
  // also has to come before the partial file is removed.
  bool closed = std::fclose(f) == 0;
  if (!ok || !sink.ok || !closed) {
    if (error) *error = "writing " + path + " failed";
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace zr
