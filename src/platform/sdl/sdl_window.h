// The desktop backend: a resizable hi-DPI window with a vsynced GPU renderer (SDL's software renderer where there is no
// GPU), SDL events fed into the world's input, and the frame loop (capped at the world's target frame rate).
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/picture.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/gamepad_input.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/window_place.h"

namespace sf {

// The preference that remembers full screen between runs (1 on, 0 off).
inline constexpr const char* kFullscreenPref = "fullscreen";

class World;
class FrameRenderer;
class Prefs;

struct WindowOptions {
  int width = 0, height = 0;  // window units: the size asked for (--size), made smaller when the screen has less
                              // room; 0 x 0: the size remembered, else 1280 x 720 at the display's scale
  bool fullscreen = false;
  RendererKind renderer = RendererKind::Automatic;
  WindowPlace remembered;     // where the window was last left
};

// The first window's size at 96 dpi, in window units.
inline constexpr WindowSize kFirstWindowSize{1280, 720};

class WindowBackend {
 public:
  explicit WindowBackend(const PictureSource& pictures);
  ~WindowBackend();
  // Settings of the process that the window's start-up reads; call before any thread starts (they change the
  // environment).
  static void PrepareProcess();
  // The class (X) and app id (Wayland) the desktop matches the window to its menu entry by: the entry's own id.
  static constexpr const char* kWindowClass = "org.sparkfield.Sparkfield";
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // Opens the window and its renderer; false, with the reason in `error`, when there is no display.
  bool Open(const WindowOptions& options, std::string* error);
  // Runs frames until the window is closed, the world asks to quit, or `frames` frames ran (0: no limit). The last
  // frame is written to `screenshot` as PNG when a path is given. Returns the process exit code.
  int Run(World& world, int frames = 0, const std::filesystem::path& screenshot = {});

  // Gives the window the game's icon (icon32, else a smaller one) from the pictures; call once they are loaded.
  void SetIcon();
  void SetFullscreen(bool on);
  bool fullscreen() const;
  // Where the window is now (its last size and place in a window while it is full screen or maximised).
  const WindowPlace& place() const { return place_; }
  // Writes the window's size, place, display and full screen into the preferences (not to their file).
  void RememberIn(Prefs& prefs) const;
  // The SDL event a thread pushes to end the loop at once (a termination signal); 0 before the window is open.
  Uint32 stopEventType() const { return stopEvent_; }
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
  // Notes the window's size, place and display while it is a plain window.
  void NotePlace();

  const PictureSource& pictures_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FrameRenderer> frame_;
  PointerMapping mapping_;
  bool videoStarted_ = false;
  bool mustRedraw_ = true;  // the window's contents were lost or resized: draw the next frame even if unchanged
  bool input_ = false;      // the player pressed, moved or typed since the last frame
  WindowPlace place_;
  GamepadInput gamepads_;
  bool placeKnown_ = false;  // the platform tells a window where it is (not Wayland)
  Uint32 stopEvent_ = 0;
};

}  // namespace sf
