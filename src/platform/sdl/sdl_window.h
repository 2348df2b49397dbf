// The desktop backend: a resizable hi-DPI window with a vsynced GPU renderer (SDL's software renderer where there is no
// GPU), SDL events fed into the world's input, and the frame loop (capped at the world's target frame rate).
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/picture.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_events.h"

namespace sf {

// The preference that remembers full screen between runs (1 on, 0 off).
inline constexpr const char* kFullscreenPref = "fullscreen";

class World;
class FrameRenderer;

struct WindowOptions {
  int width = 1280, height = 720;  // window points: the size wanted, made smaller when the screen has less room
  bool fullscreen = false;
  RendererKind renderer = RendererKind::Automatic;
};

// The frame the window manager draws round a window (title bar on top), in points.
struct WindowBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The largest window of the wanted size's shape, never larger than wanted nor smaller than the minimum, whose frame
// (the window and its borders) fits the usable area of the screen (the screen less its panels and docks). A 1280 x 720
// window does not fit a 1280 x 720 screen once its title bar is counted.
struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};
WindowSize FitWindowSize(WindowSize wanted, WindowSize usable, WindowBorders borders, WindowSize minimum = {320, 180});

class WindowBackend {
 public:
  explicit WindowBackend(const PictureSource& pictures);
  ~WindowBackend();
  // Settings of the process that the window's start-up reads; call before any thread starts (they change the
  // environment).
  static void PrepareProcess();
  // The class the desktop groups the window by (the menu entry's StartupWMClass).
  static constexpr const char* kWindowClass = "sparkfield";
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // Opens the window and its renderer; false, with the reason in `error`, when there is no display.
  bool Open(const WindowOptions& options, std::string* error);
  // Runs frames until the window is closed, the world asks to quit, or `frames` frames ran (0: no limit). The last
  // frame is written to `screenshot` as PNG when a path is given. Returns the process exit code.
  int Run(World& world, int frames = 0, const std::filesystem::path& screenshot = {});

  void SetFullscreen(bool on);
  bool fullscreen() const;
  SDL_Window* window() const { return window_; }
  const char* rendererName() const;

 private:
  // Handles one event; false when the window should close.
  bool Handle(const SDL_Event& event, World& world);
  // The renderer of the kind wanted; Automatic picks by the machine. False when not even software drawing starts.
  bool MakeRenderer(RendererKind wanted);
  void UpdateScreenSize(World& world);
  // Shows the frame just drawn: the whole output, or only the areas it changed where the renderer allows.
  void Present(bool whole);
  bool SaveScreenshot(const std::filesystem::path& path);
  // Sizes and centres the window so that it and its frame lie inside the usable area of its display.
  void FitToDisplay(WindowSize wanted, WindowBorders borders);

  const PictureSource& pictures_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FrameRenderer> frame_;
  PointerMapping mapping_;
  bool videoStarted_ = false;
  bool mustRedraw_ = true;  // the window's contents were lost or resized: draw the next frame even if unchanged
  bool input_ = false;      // the player pressed, moved or typed since the last frame
};

}  // namespace sf
