// The level title splash: the level's name over a backdrop that fades away after a second, then the music starts
// and the splash removes itself.
#pragma once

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
  int marker = -1;            // the marker shown, 0 to 4 for m1 to m5; -1 none
  bool restartMusic = false;  // the music starts over 1 s after the splash instead of going on
  Ref<Behaviour> musicHost;   // restarts the music after the splash; none: the music stays as it is

  // Before the first frame: a splash without a text yet shows none.
  void Start() override;
  // Every frame: counts down to one rebuild of the text layout.
  void Update() override;
  // Shows `year` as a level's title with marker `marker` (-1 none); once the splash is done, `musicHost` (which
  // outlives the splash) plays the music on, or starts it over a second later with `restartMusic`.
  void ShowSplash(const std::string& year, int marker, bool restartMusic, Behaviour* musicHost);
  void ShowSplashForever(const std::string& year);
  void ScheduleTextRebuild() { shouldRebuild = 1; }

 private:
  void SetText(const std::string& text);
  void End();
};

}  // namespace sf
