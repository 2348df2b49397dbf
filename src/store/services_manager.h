// ServicesManager: the achievements the game reports to the game service, and its achievements screen. Every
// operation does nothing except on phones.
#pragma once

namespace sf {

class ServicesManager {
 public:
  static constexpr const char* kRocketLaunched = "Rocket Launched";
  static constexpr const char* kFreeganin = "Freeganin";
  static constexpr const char* kWhatsGoingOnThere = "What's going on there?";
  static constexpr const char* kWhatNow = "What Now?!";
  static constexpr const char* kSpaceBaby = "Space Baby";

  static void UnlockRocketAchievement();
  static void FreeganinAchievement();
  static void CrazyStrawberryAchievement();
  static void WhatNowAchievement();
  static void SpaceBabyAchievement();
  // Shows the achievements screen once signed in; otherwise starts a sign-in, after which the saved game is
  // opened again as at start-up.
  static void ShowAchievements();
};

}  // namespace sf
