#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/draw_list.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/prefs.h"
#include "platform/idle_pacer.h"
#include "platform/redraw_policy.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace sf {

namespace {

constexpr WindowSize kMinimumWindow{320, 180};

// SDL falls back to drivers that show nothing when there is no display; they count only when asked for by name.
bool ShowsNothing(const char* driver) {
  if (!driver) return true;
  const std::string d = driver;
  if (d != "offscreen" && d != "dummy" && d != "evdev") return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return !asked || d != asked;
}

std::string NoDisplayMessage() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wayland || !*wayland)) return "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)";
  return std::string("cannot reach the display") + (x && *x ? std::string(" ") + x : std::string()) +
         (wayland && *wayland ? std::string(" ") + wayland : std::string());
}

// GDK_SCALE, the desktop's whole-number scale, when it is set.
int DesktopScale() {
  const char* v = std::getenv("GDK_SCALE");
  if (!v || !*v) return 0;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return end && *end == '\0' && n >= 1 && n <= 8 ? static_cast<int>(n) : 0;
}
// Until the window manager has told its frame, a title bar of this height and thin sides are assumed: most desktops
// draw about this much, and a guess too large only costs a few pixels of window.
constexpr WindowBorders kAssumedBorders{40, 2, 2, 2};

}  // namespace

WindowBackend::WindowBackend(const PictureSource& pictures) : pictures_(pictures) {}

void WindowBackend::PrepareProcess() {
  // The game takes no typed text, so X's input method needs no compose table; reading the locale's (thousands of
  // lines) would be most of the video system's start-up. A table the player named is read as before.
  ::setenv("XCOMPOSEFILE", "/dev/null", 0);
  // The window's class (X) and app id (Wayland) default to the program's file name; the menu entry and the desktop's
  // task list know the game as the command players start, whichever program draws its window.
  ::setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
  // The termination signals are the game's to answer (it saves and leaves); SDL would turn them into a close, which
  // asks the player first.
  ::setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
}

void WindowBackend::FitToDisplay(WindowSize wanted, WindowBorders borders) {
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0) display = 0;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const WindowSize fit = FitWindowSize(wanted, {usable.w, usable.h}, borders, kMinimumWindow);
  SDL_SetWindowSize(window_, fit.width, fit.height);
  // Centred with its frame inside the usable area: the title bar is never above the top nor under a panel.
  const int frameW = fit.width + borders.left + borders.right;
  const int frameH = fit.height + borders.top + borders.bottom;
  const int x = usable.x + std::max(0, (usable.w - frameW) / 2) + borders.left;
  const int y = usable.y + std::max(0, (usable.h - frameH) / 2) + borders.top;
  SDL_SetWindowPosition(window_, x, y);
}

WindowBackend::~WindowBackend() {
  frame_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowBackend::Open(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = NoDisplayMessage() + " (" + SDL_GetError() + ")";
    return false;
  }
  videoStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (ShowsNothing(driver)) {
    if (error) *error = NoDisplayMessage();
    return false;
  }
  stopEvent_ = SDL_RegisterEvents(1);
  // The pads plugged in now, and later ones, arrive as events.
  gamepads_.Start();
  // Wayland keeps a window's place to itself, and sizes in points that the compositor scales; X sizes in pixels.
  const bool wayland = driver && std::string(driver) == "wayland";
  placeKnown_ = !wayland;

  std::vector<WindowRect> usable;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) r = {0, 0, 0, 0};
    usable.push_back({r.x, r.y, r.w, r.h});
  }
  WindowSize first{options.width, options.height};
  WindowPlace remembered = options.remembered;
  if (first.width > 0) {
    remembered.size = {};  // --size asks for a size, not for the last one
  } else {
    int scale = 1;
    if (!wayland) {
      float dpi = 0;
      const int display = static_cast<size_t>(remembered.display) < usable.size() ? remembered.display : 0;
      if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0;
      scale = DisplayScale(dpi, DesktopScale());
    }
    first = {kFirstWindowSize.width * scale, kFirstWindowSize.height * scale};
  }
  const WindowPlacement at = PlaceWindow(remembered, usable, kAssumedBorders, first, kMinimumWindow);

  // Made hidden, sized to the screen's usable area, then shown: the first frame the player sees is the window's own.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int x = at.x && !options.fullscreen ? *at.x : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(at.display));
  const int y = at.y && !options.fullscreen ? *at.y : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(at.display));
  window_ = SDL_CreateWindow("Sparkfield", x, y, at.size.width, at.size.height, flags);
  if (!window_) return fail("cannot open the window");
  SDL_SetWindowMinimumSize(window_, kMinimumWindow.width, kMinimumWindow.height);
  place_ = {at.size, at.x, at.y, at.display};
  if (!placeKnown_) place_.x = place_.y = std::nullopt;
  if (!options.fullscreen && at.x && at.y) SDL_SetWindowPosition(window_, *at.x, *at.y);
  SDL_ShowWindow(window_);
  const bool restored = remembered.size.width > 0 && remembered.x && at.x == remembered.x && at.y == remembered.y;
  if (restored && !options.fullscreen) {
    // Until it is shown the window has no frame, and a window manager puts the frame where the window was asked to
    // be. Once the frame is known, the move is made again so that the window itself is back where it was left.
    SDL_PumpEvents();
    SDL_SetWindowPosition(window_, *at.x, *at.y);
    SDL_PumpEvents();
  }
  if (!options.fullscreen && !restored) {
    // Only a shown window has a frame the window manager reports. A frame larger than the one assumed would push the
    // window past the usable area: fit again by the real one. (A smaller one leaves a few pixels to spare, and the
    // window stays where it was first put.)
    SDL_PumpEvents();
    WindowBorders real;
    if (SDL_GetWindowBordersSize(window_, &real.top, &real.left, &real.bottom, &real.right) == 0 &&
        (real.top > kAssumedBorders.top || real.left > kAssumedBorders.left ||
         real.bottom > kAssumedBorders.bottom || real.right > kAssumedBorders.right)) {
      FitToDisplay(remembered.size.width > 0 ? remembered.size : first, real);
      SDL_PumpEvents();
    }
  }
  if (!MakeRenderer(options.renderer)) return fail("cannot make a renderer");
  frame_ = std::make_unique<FrameRenderer>(renderer_, pictures_);
  frame_->SetPartialUpdates(true);
  mapping_ = PointerMapping::Of(window_, renderer_);
  NotePlace();
  return true;
}

void WindowBackend::SetIcon() {
  // The largest of the game's icons, scaled up by whole pixels so it stays crisp where the desktop shows it large.
  const Picture* icon = nullptr;
  for (const char* name : {"icon32", "icon24", "icon16"})
    if ((icon = pictures_.FindPicture(name)) && icon->width > 0 && icon->width == icon->height) break;
  if (!icon || icon->width <= 0 || icon->width != icon->height) return;
  const int scale = std::max(1, 64 / icon->width), side = icon->width * scale;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const uint8_t* from = &icon->rgba[static_cast<size_t>(((y / scale) * icon->width + x / scale) * 4)];
      std::copy(from, from + 4, pixels + static_cast<size_t>(y) * surface->pitch + static_cast<size_t>(x) * 4);
    }
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void WindowBackend::NotePlace() {
  if (!window_) return;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0) place_.display = display;
  // Full screen, maximised and minimised are not the size and place to come back to.
  if (SDL_GetWindowFlags(window_) &
      (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
    return;
  SDL_GetWindowSize(window_, &place_.size.width, &place_.size.height);
  if (placeKnown_) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    place_.x = x;
    place_.y = y;
  }
}

void WindowBackend::RememberIn(Prefs& prefs) const {
  if (!window_) return;
  place_.ToPrefs(prefs);
  prefs.SetFloat(kFullscreenPref, fullscreen() ? 1.0f : 0.0f);
}

bool WindowBackend::MakeRenderer(RendererKind wanted) {
  RendererKind kind = wanted;
  if (kind == RendererKind::Automatic) kind = GuessRenderer(HasGpuRenderNode(), std::getenv("LIBGL_ALWAYS_SOFTWARE"));
  if (kind == RendererKind::Gpu) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
      // A machine without a GPU driver still gets a picture.
      Debug::LogWarning(std::string("No GPU renderer (") + SDL_GetError() + "); drawing in software");
    } else if (const std::string gl = GlRendererOf(renderer_); wanted == RendererKind::Automatic && IsSoftwareGl(gl)) {
      // A render node the display cannot use (Xvfb, a remote X server): OpenGL fell back to the CPU, which the
      // software renderer beats.
      Debug::Log("OpenGL draws in software (" + gl + "); using the software renderer");
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (!renderer_) renderer_ = MakeSoftwareRenderer(window_);
  return renderer_ != nullptr;
}

const char* WindowBackend::rendererName() const {
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
  return info.name;
}

bool WindowBackend::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowBackend::SetFullscreen(bool on) {
  if (window_ && SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Debug::LogWarning(std::string("Cannot switch full screen: ") + SDL_GetError());
}

void WindowBackend::UpdateScreenSize(World& world) {
  mapping_ = PointerMapping::Of(window_, renderer_);
  Device& d = world.device();
  if (d.screenWidth != mapping_.drawableWidth || d.screenHeight != mapping_.drawableHeight)
    d.SetScreenSize(mapping_.drawableWidth, mapping_.drawableHeight);
}

bool WindowBackend::Handle(const SDL_Event& e, World& world) {
  // A close the game answers itself goes to the game; a second one before the game has taken the first quits.
  // Closing the window sends its close event and then SDL_QUIT: the quit is the one request.
  Device& device = world.device();
  if (stopEvent_ != 0 && e.type == stopEvent_) return false;
  if (gamepads_.Handle(e, world.input())) {
    input_ = true;
    return true;
  }
  switch (e.type) {
    case SDL_QUIT:
      if (!device.answersClose || device.closeRequested) return false;
      device.closeRequested = true;
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return device.answersClose;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          UpdateScreenSize(world);
          mustRedraw_ = true;
          NotePlace();
          break;
        case SDL_WINDOWEVENT_MOVED:
          NotePlace();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: mustRedraw_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          world.audio().SetPaused(true);
          // Keys let go in another window never come back here: a held undo key must not go on undoing.
          world.input().ReleaseAllKeys();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          world.audio().SetPaused(false);
          ++world.device().focusGains;
          break;
        default: break;
      }
      return true;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      frame_->ForgetTextures();
      mustRedraw_ = true;
      return true;
    case SDL_KEYDOWN:
      input_ = true;
      if (!e.key.repeat) {
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
          SetFullscreen(!fullscreen());
          // The choice is remembered for the next start.
          world.prefs().SetFloat(kFullscreenPref, fullscreen() ? 1.0f : 0.0f);
          world.prefs().Save();
          return true;  // a window switch, not a key for the game
        }
        if (k == SDLK_F12 && Debug::development()) {
          char stamp[32];
          const std::time_t now = std::time(nullptr);
          std::tm local{};
          localtime_r(&now, &local);
          std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
          const auto path = world.storage().persistentDataPath() / (std::string("screenshot-") + stamp + ".png");
          if (SaveScreenshot(path)) Debug::Log("Screenshot saved to " + path.string());
        }
      }
      FeedEvent(e, world.input(), mapping_);
      return true;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_KEYUP:
      input_ = true;
      FeedEvent(e, world.input(), mapping_);
      return true;
    default: FeedEvent(e, world.input(), mapping_); return true;
  }
}

bool WindowBackend::SaveScreenshot(const std::filesystem::path& path) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
  std::string error = ok ? "" : SDL_GetError();
  if (ok) ok = SaveSurfacePng(surface, path, &error);
  if (!ok) {
    Debug::LogError("Cannot write the screenshot " + path.string() + ": " + error);
    std::fprintf(stderr, "sparkfield: %s\n", error.c_str());
  }
  SDL_FreeSurface(surface);
  return ok;
}

void WindowBackend::Present(bool whole) {
  // The software renderer draws into the window's own surface, which keeps its pixels: only the areas the frame
  // changed go to the screen.
  SDL_RendererInfo info;
  const std::vector<SDL_Rect>& changed = frame_->changed();
  if (whole || SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) {
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_RenderFlush(renderer_);
  if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
}

int WindowBackend::Run(World& world, int frames, const std::filesystem::path& screenshot) {
  if (!window_) return 1;
  UpdateScreenSize(world);
  const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  int run = 0;
  int status = 0;
  bool open = true;
  std::string drawnScene;
  RedrawPolicy redraw;
  IdlePacer idle;
  double slept = 0;  // the wait before this frame, when the loop slept through a still screen
  CameraView shownView;
  int presented = 0;
  while (open) {
    // A minimised or hidden window shows nothing: wait for events instead of running frames.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, 250) && !Handle(e, world)) break;
      last = SDL_GetPerformanceCounter();
      continue;
    }
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (!Handle(e, world)) open = false;
    if (!open) break;

    const Uint64 now = SDL_GetPerformanceCounter();
    // The first frame and frames after a stall (a dragged window, a debugger) count as one normal frame.
    double dt = run == 0 ? 1.0 / 60 : (now - last) * tick;
    if (dt > 0.1 + std::exchange(slept, 0)) dt = 1.0 / 60;
    last = now;
    world.Step(static_cast<float>(dt));
    ++run;

    UpdateScreenSize(world);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    DrawList list = BuildDrawList(world);
    const CameraView view = CameraView::Of(world, w, h);
    const bool lastFrame = (frames > 0 && run >= frames) || world.device().quitRequested;
    // A scene just made is drawn once it has run its first frame, which follows at once.
    if (world.sceneLoadedThisFrame() && !lastFrame) continue;
    // A background load's few frames run unpaced (below) and are not shown: the scene on screen stays until the
    // loaded one replaces it, a few milliseconds later.
    const bool held = world.scenes().loadingInBackground() && presented > 0 && !mustRedraw_ && !lastFrame;
    RedrawPolicy::Frame frame;
    frame.list = &list;
    frame.viewChanged = !(view == shownView);
    frame.mustDraw = mustRedraw_ || lastFrame;
    frame.input = !held && std::exchange(input_, false);
    frame.now = now * tick;
    const bool draw = !held && redraw.ShouldDraw(frame);
    const bool still = !held && redraw.Still(frame) && !world.scenes().loadingInBackground();
    const bool ambientDue = still && !SameOnScreen(redraw.shown(), list) && !draw;
    if (draw) {
      mustRedraw_ = false;
      frame_->Draw(list, view);
      if (lastFrame && !screenshot.empty() && !SaveScreenshot(screenshot)) status = 1;
      Present(frame.mustDraw || frame.viewChanged);
      redraw.Drawn(std::move(list), frame.now);
      shownView = view;
      ++presented;
    }
    if (const std::string& scene = world.scenes().activeSceneName(); scene != drawnScene && draw) {
      drawnScene = scene;
      Debug::Log("First frame of " + scene + " drawn " + std::to_string(Debug::MillisecondsSinceStart()) +
                 " ms after start");
    }
    if (lastFrame) break;

    // Vsync paces most displays; the cap covers displays that refresh faster, or not at all (Xvfb). The wait
    // sleeps rather than spins, and wakes early for an event when nothing was drawn. A scene loading in the background
    // (the title's progress) runs its frames as fast as they come, so the level opens as soon as it is built.
    if (world.targetFrameRate > 0 && !world.scenes().loadingInBackground()) {
      const double budget = 1.0 / world.targetFrameRate;
      const double spent = (SDL_GetPerformanceCounter() - frameStart) * tick;
      // A still screen sleeps longer: until the world's next scheduled change or the ambience's next frame.
      const double wait = idle.Sleep({still, world.NextChangeIn(),
                                      ambientDue ? redraw.NextAmbientIn(frame.now) : 1 / RedrawPolicy::kAmbientRate});
      if (wait > budget) {
        // Rounded up: a loop woken a little before a timer is due would step once for nothing and once more for it.
        const int ms = static_cast<int>(std::ceil((wait - spent) * 1000));
        if (ms > 0) {
          slept = wait;
          if (SDL_WaitEventTimeout(nullptr, ms)) continue;
        }
      } else if (spent < budget) {
        const int ms = static_cast<int>((budget - spent) * 1000);
        if (!draw && SDL_WaitEventTimeout(nullptr, ms)) continue;  // the event is handled next round
        if (draw) SDL_Delay(static_cast<Uint32>(ms));
      }
    }
  }
  Debug::Log("Frames run " + std::to_string(run) + ", drawn " + std::to_string(presented));
  return status;
}

}  // namespace sf
