#include "platform/sdl/window_place.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs.h"

namespace sf {

namespace {

constexpr const char* kWidth = "window.width";
constexpr const char* kHeight = "window.height";
constexpr const char* kX = "window.x";
constexpr const char* kY = "window.y";
constexpr const char* kDisplay = "window.display";

// A sane whole number from the preferences, or nothing (a hand-edited file may hold anything).
std::optional<int> Whole(const Prefs& prefs, const char* key, float low, float high) {
  if (!prefs.HasKey(key)) return std::nullopt;
  const float v = prefs.GetFloat(key);
  if (!std::isfinite(v) || v < low || v > high) return std::nullopt;
  return static_cast<int>(std::lround(v));
}

// The title bar's strip, enough of it on a usable area to take hold of the window and drag it.
bool TitleBarShows(const WindowRect& area, int x, int y, WindowSize size, WindowBorders borders) {
  constexpr int kGrip = 48;
  const int left = std::max(area.x, x - borders.left);
  const int right = std::min(area.x + area.width, x + size.width + borders.right);
  const int top = y - std::max(borders.top, 1);
  return right - left >= std::min(kGrip, size.width) && top >= area.y && top < area.y + area.height;
}

WindowPlacement Centred(int display, const WindowRect& area, WindowSize wanted, WindowBorders borders,
                        WindowSize minimum) {
  WindowPlacement p;
  p.display = display;
  p.size = FitWindowSize(wanted, {area.width, area.height}, borders, minimum);
  // Centred with its frame inside the usable area: the title bar is never above the top nor under a panel.
  const int frameW = p.size.width + borders.left + borders.right;
  const int frameH = p.size.height + borders.top + borders.bottom;
  p.x = area.x + std::max(0, (area.width - frameW) / 2) + borders.left;
  p.y = area.y + std::max(0, (area.height - frameH) / 2) + borders.top;
  return p;
}

}  // namespace

WindowPlace WindowPlace::FromPrefs(const Prefs& prefs) {
  WindowPlace p;
  const auto w = Whole(prefs, kWidth, 16, 16384), h = Whole(prefs, kHeight, 16, 16384);
  if (w && h) p.size = {*w, *h};
  p.x = Whole(prefs, kX, -100000, 100000);
  p.y = Whole(prefs, kY, -100000, 100000);
  if (!p.x || !p.y) p.x = p.y = std::nullopt;
  p.display = Whole(prefs, kDisplay, 0, 63).value_or(0);
  return p;
}

void WindowPlace::ToPrefs(Prefs& prefs) const {
  if (size.width <= 0 || size.height <= 0) return;
  prefs.SetFloat(kWidth, static_cast<float>(size.width));
  prefs.SetFloat(kHeight, static_cast<float>(size.height));
  if (x && y) {
    prefs.SetFloat(kX, static_cast<float>(*x));
    prefs.SetFloat(kY, static_cast<float>(*y));
  } else {
    prefs.DeleteKey(kX);
    prefs.DeleteKey(kY);
  }
  prefs.SetFloat(kDisplay, static_cast<float>(display));
}

WindowSize FitWindowSize(WindowSize wanted, WindowSize usable, WindowBorders borders, WindowSize minimum) {
  if (wanted.width <= 0 || wanted.height <= 0) return minimum;
  const int roomW = usable.width - borders.left - borders.right;
  const int roomH = usable.height - borders.top - borders.bottom;
  if (roomW <= 0 || roomH <= 0) return minimum;
  const double scale = std::min({1.0, static_cast<double>(roomW) / wanted.width,
                                 static_cast<double>(roomH) / wanted.height});
  WindowSize fit{static_cast<int>(wanted.width * scale), static_cast<int>(wanted.height * scale)};
  // The shape is kept to the pixel that fits, not rounded up past the room.
  fit.width = std::min(fit.width, roomW);
  fit.height = std::min(fit.height, roomH);
  fit.width = std::max(fit.width, minimum.width);
  fit.height = std::max(fit.height, minimum.height);
  return fit;
}

int DisplayScale(float dpi, int desktopScale) {
  if (desktopScale >= 1) return std::min(desktopScale, 8);
  if (!std::isfinite(dpi) || dpi <= 0) return 1;
  // 144 dpi (1.5) stays at 1: a whole-number scale never makes the window larger than its share.
  return std::clamp(static_cast<int>(std::floor(dpi / 96.0f + 0.01f)), 1, 8);
}

WindowPlacement PlaceWindow(const WindowPlace& saved, const std::vector<WindowRect>& usable, WindowBorders borders,
                            WindowSize fallback, WindowSize minimum) {
  if (usable.empty()) return {0, fallback.width > 0 ? fallback : minimum, std::nullopt, std::nullopt};
  const bool sizeSaved = saved.size.width > 0 && saved.size.height > 0;
  const bool displayThere = saved.display >= 0 && static_cast<size_t>(saved.display) < usable.size();
  if (sizeSaved && displayThere) {
    const WindowRect& area = usable[static_cast<size_t>(saved.display)];
    const WindowSize size = FitWindowSize(saved.size, {area.width, area.height}, borders, minimum);
    if (saved.x && saved.y) {
      for (const WindowRect& any : usable)
        if (TitleBarShows(any, *saved.x, *saved.y, size, borders)) return {saved.display, size, saved.x, saved.y};
      // Its place is off every screen now (a monitor moved): the same size, centred on its display.
      return Centred(saved.display, area, size, borders, minimum);
    } else {
      // No place to go back to (Wayland places windows itself): the size, centred, where the platform listens.
      return Centred(saved.display, area, size, borders, minimum);
    }
  }
  // The display it was on is gone: the remembered size, else the first size, on the first display.
  return Centred(0, usable[0], sizeSaved ? saved.size : fallback, borders, minimum);
}

}  // namespace sf
