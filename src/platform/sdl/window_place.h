// Where the window opens: the size, place and display it was last left at (kept in the preferences), as long as the
// displays still show it; else a size for the screen's scale, centred on the display's usable area.
#pragma once

#include <optional>
#include <vector>

namespace sf {

class Prefs;

// The frame the window manager draws round a window (title bar on top), in window units.
struct WindowBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

// The window as last left: its inner size and (where the platform tells it) the top left of its inner area.
struct WindowPlace {
  WindowSize size;                 // 0 x 0: none remembered
  std::optional<int> x, y;         // none on platforms that do not let a window know or choose its place (Wayland)
  int display = 0;

  static WindowPlace FromPrefs(const Prefs& prefs);
  void ToPrefs(Prefs& prefs) const;
};

// The largest window of the wanted size's shape, never larger than wanted nor smaller than the minimum, whose frame
// (the window and its borders) fits the usable area of the screen (the screen less its panels and docks). A 1280 x 720
// window does not fit a 1280 x 720 screen once its title bar is counted.
WindowSize FitWindowSize(WindowSize wanted, WindowSize usable, WindowBorders borders, WindowSize minimum = {320, 180});

// The whole-number factor a window is made larger by on a display of `dpi` dots per inch (96 is 1), or by the
// desktop's own scale when it sets one (GDK_SCALE, given as `desktopScale`, 0 when unset): so the first window fills
// the same share of the screen as on a 96-dpi one, and the art stays pixel-exact.
int DisplayScale(float dpi, int desktopScale);

// Where to open a window. `usable` holds each display's usable area (display 0 first). The remembered place is kept
// when its display is still there and the window's title bar lies on a usable area (shrunk to fit that display when
// needed); a remembered size without a place is centred on its display. Otherwise `fallback` (fitted) is centred on
// display 0. The result's rect is the inner area; x and y are absent when the place is the window manager's to choose.
struct WindowPlacement {
  int display = 0;
  WindowSize size;
  std::optional<int> x, y;
};
WindowPlacement PlaceWindow(const WindowPlace& saved, const std::vector<WindowRect>& usable, WindowBorders borders,
                            WindowSize fallback, WindowSize minimum = {320, 180});

}  // namespace sf
