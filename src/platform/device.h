// Device facts and switches: platform kind, language, screen and safe area, haptics, quit.
#pragma once

#include <string>

#include "platform/math.h"

namespace sf {

enum class PlatformKind { Desktop, Android, IOS };

enum class Haptic { LightImpact, HeavyImpact, Failure };

class Device {
 public:
  PlatformKind platform = PlatformKind::Desktop;
  bool isPhone() const { return platform != PlatformKind::Desktop; }
  bool isAndroid() const { return platform == PlatformKind::Android; }
  bool isIOS() const { return platform == PlatformKind::IOS; }

  // The device language as an English name ("English", "Polish", ...) and its two-letter code ("en", "pl").
  std::string language = "English";
  std::string localeCode = "en";
  // Reads the language from SDL's preferred locales, then LANGUAGE / LC_ALL / LC_MESSAGES / LANG.
  void DetectLanguage();
  // Maps a two-letter code to the language name the game knows; "Unknown" otherwise.
  static std::string LanguageName(const std::string& code);

  // Screen size and safe area in pixels (bottom-left origin), and the render resolution.
  int screenWidth = 1280;
  int screenHeight = 720;
  Rect safeArea{0, 0, 1280, 720};
  // The size the game renders at (the drawable in pixels, which differs from the window size on hi-DPI screens).
  int renderWidth = 1280;
  int renderHeight = 720;
  void SetScreenSize(int w, int h) {
    screenWidth = renderWidth = w;
    screenHeight = renderHeight = h;
    safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  }

  bool multiTouchEnabled = true;
  bool neverSleep = false;

  // Haptic feedback; a no-op on this platform, logged in development builds.
  void Vibrate(Haptic kind);

  void Quit() { quitRequested = true; }
  bool quitRequested = false;
  // The window's close button. A game that answers it itself (it may ask the player first) sets `answersClose`;
  // the window then only raises `closeRequested` for the game to clear. Otherwise a close quits at once.
  bool answersClose = false;
  bool closeRequested = false;
};

}  // namespace sf
