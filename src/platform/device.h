// Device facts and switches: platform kind, language, screen and safe area, haptics, quit.
#pragma once

#include <string>

#include "platform/math.h"

namespace sf {

enum class PlatformKind { Desktop, Android, IOS };

enum class Haptic { LightImpact, HeavyImpact, Failure };

// The languages a device can report, the way phone platforms enumerate them. There is no Hindi: a Hindi device reports
// Unknown and says "hi" only through its locale code. Simplified and traditional Chinese have codes of their own
// besides the plain Chinese one.
enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
  Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
  Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish,
  Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown
};
const char* SystemLanguageName(SystemLanguage language);

class Device {
 public:
  PlatformKind platform = PlatformKind::Desktop;
  bool isPhone() const { return platform != PlatformKind::Desktop; }
  bool isAndroid() const { return platform == PlatformKind::Android; }
  bool isIOS() const { return platform == PlatformKind::IOS; }

  // The device language and its locale's two-letter language code ("en", "pl", "hi").
  SystemLanguage language = SystemLanguage::English;
  std::string localeCode = "en";
  // The texts use this language even where the player chose another (a run of one language, `run --language`).
  bool languageFixed = false;
  // Reads the language from the system's preferred locales, then LANGUAGE / LC_ALL / LC_MESSAGES / LANG.
  void DetectLanguage();
  // The language a locale names: a two-letter language code and, for Chinese, its country or script ("CN", "TW",
  // "Hans"); Unknown for a code the enumeration lacks.
  static SystemLanguage LanguageOf(const std::string& code, const std::string& region = {});
  // Sets the language and the locale code from a locale such as "pt_BR.UTF-8", "zh-Hans" or "hi".
  void SetLocale(const std::string& locale);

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
  // The system asks for less motion (see system::PrefersReducedMotion); the game's own setting starts from it.
  bool prefersReducedMotion = false;
  // The game runs in a web page (whatever phone its user agent names): no app store is there to review it in.
  bool inBrowser = false;
  bool neverSleep = false;

  // Haptic feedback; a no-op on this platform, logged in development builds.
  void Vibrate(Haptic kind);

  void Quit() { quitRequested = true; }
  bool quitRequested = false;
  // The window's close button. A game that answers it itself (it may ask the player first) sets `answersClose`;
  // the window then only raises `closeRequested` for the game to clear. Otherwise a close quits at once.
  bool answersClose = false;
  bool closeRequested = false;
  // How often the window (or the page) came back to the front; whoever wants to act on it keeps the last value seen.
  int focusGains = 0;
};

}  // namespace sf
