// Where the window opens: the size and place it was left at while its display still shows it, the first size at the
// display's whole-number scale otherwise, and what the preferences hold in between.
#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "platform/sdl/window_place.h"

namespace sf {
namespace {

constexpr WindowBorders kFrame{22, 1, 1, 1};
const std::vector<WindowRect> kTwoScreens = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};

WindowPlace Left(int w, int h, std::optional<int> x, std::optional<int> y, int display = 0) {
  WindowPlace p;
  p.size = {w, h};
  p.x = x;
  p.y = y;
  p.display = display;
  return p;
}

TEST(WindowPlace, TheWindowComesBackWhereItWasLeftWhileAScreenShowsIt) {
  struct Case {
    const char* what;
    WindowPlace saved;
    std::vector<WindowRect> screens;
    int display;
    WindowSize size;
    std::optional<int> x, y;
  };
  const std::optional<int> none;
  const Case cases[] = {
      {"where it was left", Left(900, 600, 150, 120), kTwoScreens, 0, {900, 600}, 150, 120},
      {"on the second screen", Left(900, 600, 2000, 80, 1), kTwoScreens, 1, {900, 600}, 2000, 80},
      {"partly off the edge, its title bar on screen", Left(900, 600, 1700, 500), kTwoScreens, 0, {900, 600}, 1700, 500},
      // The second screen unplugged: the window was there, it opens centred on the first with its size.
      {"its monitor gone", Left(900, 600, 2000, 80, 1), {kTwoScreens[0]}, 0, {900, 600}, 510, 235},
      {"its place off every screen", Left(900, 600, 5000, 80), kTwoScreens, 0, {900, 600}, 510, 235},
      {"its title bar above the top", Left(900, 600, 100, 10), kTwoScreens, 0, {900, 600}, 510, 235},
      // A size larger than the display it comes back to is made to fit, in the same shape.
      {"larger than its screen now", Left(1800, 1200, 1950, 40, 1), kTwoScreens, 1, {1278, 852}, 1950, 40},
      // Wayland: no place, the size centred on its display.
      {"no place known", Left(900, 600, none, none, 1), kTwoScreens, 1, {900, 600}, 2110, 222},
      {"nothing remembered", WindowPlace{}, kTwoScreens, 0, {1280, 720}, 320, 175},
  };
  for (const Case& c : cases) {
    const WindowPlacement p = PlaceWindow(c.saved, c.screens, kFrame, {1280, 720});
    EXPECT_EQ(p.display, c.display) << c.what;
    EXPECT_EQ(p.size, c.size) << c.what << ": " << p.size.width << "x" << p.size.height;
    EXPECT_EQ(p.x, c.x) << c.what;
    EXPECT_EQ(p.y, c.y) << c.what;
  }
}

TEST(WindowPlace, ThePreferencesKeepItAndRefuseNonsense) {
  Prefs prefs;
  Left(900, 600, -40, 120, 1).ToPrefs(prefs);
  const WindowPlace back = WindowPlace::FromPrefs(prefs);
  EXPECT_EQ(back.size, (WindowSize{900, 600}));
  EXPECT_EQ(back.x, -40);
  EXPECT_EQ(back.y, 120);
  EXPECT_EQ(back.display, 1);

  // No place (Wayland) takes away a place remembered before.
  Left(800, 500, std::nullopt, std::nullopt).ToPrefs(prefs);
  EXPECT_FALSE(WindowPlace::FromPrefs(prefs).x.has_value());

  Prefs odd;
  odd.SetFloat("window.width", 1e9f);
  odd.SetFloat("window.height", 600);
  odd.SetFloat("window.x", 10);  // a place without its other half
  odd.SetFloat("window.display", -3);
  const WindowPlace refused = WindowPlace::FromPrefs(odd);
  EXPECT_EQ(refused.size, (WindowSize{}));
  EXPECT_FALSE(refused.x.has_value());
  EXPECT_EQ(refused.display, 0);
}

TEST(WindowPlace, TheFirstWindowTakesTheDisplaysWholeNumberScale) {
  struct Case {
    float dpi;
    int desktop;
    int scale;
  };
  const Case cases[] = {
      {96, 0, 1}, {0, 0, 1}, {120, 0, 1}, {144, 0, 1}, {192, 0, 2}, {288, 0, 3}, {96, 2, 2}, {192, 1, 1}, {1e6f, 0, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayScale(c.dpi, c.desktop), c.scale) << c.dpi << " dpi, GDK_SCALE " << c.desktop;
}

}  // namespace
}  // namespace sf
