// The level title splash: the year line in the player's language over a backdrop that fades away after a second,
// then the music starts and the splash removes itself. The game's first scene shows one as its title, kept until the
// first level takes over.
#pragma once

#include <array>
#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Node;

class YearSplashScript : public Behaviour {
 public:
  bool init = false;
  Ref<Node> m1, m2, m3, m4, m5;
  Ref<Node> bg;
  int shouldRebuild = 1;
  // The levels whose titles show m1 .. m5 (the game's settings hand them down), and the level whose music starts
  // again from its beginning a second after its title.
  std::array<int, 5> markerLevels{-1, -1, -1, -1, -1};
  int restartMusicLevel = -1;
  int level = -1;             // the level whose title is shown
  Ref<Behaviour> musicHost;   // starts the music after the splash; none: the music stays as it is

  // Before the first frame: a splash without a text yet shows none.
  void Start() override;
  // Every frame: counts down to one rebuild of the text layout.
  void Update() override;
  // Shows `year` as level `level`'s title; once the splash is done, `musicHost` (which outlives the splash) starts
  // the music.
  void ShowSplash(const std::string& year, int level, Behaviour* musicHost);
  // The game's title: the text only; the level flow fades it away.
  void ShowSplashForever(const std::string& year);
  void ScheduleTextRebuild() { shouldRebuild = 1; }

 private:
  void SetText(const std::string& text);
  void End();
};

}  // namespace sf
