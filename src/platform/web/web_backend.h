// The browser backend: the page's canvas drawn by WebRenderer at the screen's own pixels (devicePixelRatio), pointer,
// touch and key events from the page into the world's input, the page's visibility as the focus pause, and the frame
// loop on the browser's animation frames, capped at the world's frame rate. The page half is web_library.js; the
// page (index.html) gives the canvas, keeps it inside the safe area and shows what went wrong.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/draw_geometry.h"
#include "platform/draw_list.h"
#include "platform/picture.h"
#include "platform/redraw_policy.h"
#include "platform/web/web_renderer.h"

namespace sf {

class World;

class WebBackend {
 public:
  explicit WebBackend(const PictureSource& pictures);
  ~WebBackend();
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  // Binds to the page's canvas; false, with the reason in `error`, when the browser gives no WebGL.
  bool Open(std::string* error);
  // Hands the world to the browser's frame loop and returns at once: the frames come from the browser until the page
  // goes or the world asks to quit. The world and this backend must live as long.
  void Run(World& world);

  // The phone kind the browser's user agent names (Desktop for anything else).
  static PlatformKind PagePlatform();
  // The options in the page's address (?dev&seed=3) as command-line words ("--dev", "--seed", "3").
  static std::vector<std::string> PageArguments();
  // Shows why the game cannot run, on the page.
  static void ShowFailure(const std::string& message);

  // From the page, between frames. Pointer events wait for the next frame (ApplyPointerEvents).
  void Pointer(bool touch, int phase, int id, float x, float y, float pressure, float maximumPressure);
  void Key(int key, bool down, bool ctrl, bool shift);
  void Visibility(bool visible);
  void ContextRestored();
  // The output point of a node found by name, or of a world point when the name is empty; false without a camera or
  // such a node.
  bool OutputPointOf(const std::string& name, Vec2 world, Vec2* out) const;

 private:
  struct PendingPointer {
    bool touch;
    int phase;  // 0 down, 1 move, 2 up, 3 cancelled
    int id;
    Vec2 at;
    float pressure, maximumPressure;
  };
  static void FrameOf(void* backend);
  void Frame();
  void ApplyPointerEvents();

  const PictureSource& pictures_;
  WebRenderer renderer_;
  World* world_ = nullptr;
  double canvasScale_ = 1;  // canvas pixels per device pixel
  bool hidden_ = false;     // the page is not shown
  int width_ = 0, height_ = 0;
  double last_ = 0;
  uint64_t run_ = 0;
  bool mustRedraw_ = true;
  bool input_ = false;  // the player pressed, moved or typed since the frame before
  RedrawPolicy redraw_;
  CameraView shownView_;
  Color background_{-1, -1, -1, -1};
  std::string drawnScene_;
  std::deque<PendingPointer> pending_;
};

}  // namespace sf
