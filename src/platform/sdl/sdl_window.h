// The desktop backend: a resizable hi-DPI window with an accelerated, vsynced renderer, SDL events fed into the
// world's input, and the frame loop (capped at the world's target frame rate).
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/picture.h"
#include "platform/sdl/sdl_events.h"

namespace sf {

// The preference that remembers full screen between runs (1 on, 0 off).
inline constexpr const char* kFullscreenPref = "fullscreen";

class World;
class FrameRenderer;

struct WindowOptions {
  int width = 1280, height = 720;  // window points
  bool fullscreen = false;
};

class WindowBackend {
 public:
  explicit WindowBackend(const PictureSource& pictures);
  ~WindowBackend();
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
  void UpdateScreenSize(World& world);
  bool SaveScreenshot(const std::filesystem::path& path);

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
