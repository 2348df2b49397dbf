// ShowLastYear: the title of the game's first scene, the year line of the level the player continues with. It lives
// on into the first level, whose preparation fades it away and removes it.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class YearSplashScript;

class ShowLastYear : public Behaviour {
 public:
  Ref<YearSplashScript> yearSplashScript;

  // At creation (the progress store must exist by then): phones' render size, kept across scene loads, the save file
  // read, the year shown.
  void Awake() override;
  // The year of the level the player continues with: one past the first level not yet won, 1 once every level is
  // won or while that level is not in the game.
  static int YearToShow(World& world);
};

}  // namespace sf
