// FakeEndScript: the fake ending. A star shines over a fading backdrop, then the picture of a painted level shows,
// and a tap on its tower carries on with the next level.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Animator;
class AudioSource;
class Image;
class Node;

class FakeEndScript : public Behaviour {
 public:
  Ref<Animator> star;
  Ref<Image> endbg;
  Ref<Node> starandbg;
  Ref<AudioSource> finalWin, light;

  // Before the first frame: the scene's own camera goes, and the timeline starts.
  void Start() override;
  // Every frame: a press on the tower carries on.
  void Update() override;
  // At 0.5 s: the star and the sound, the backdrop fading.
  void changeText();
  // At 6 s: the painted level shows.
  void ShowPaintedLVL();
  // Carries on with the level after the current one (once per scene).
  void GoNext();

 private:
  bool goingNext_ = false;
};

// Removes the object a scene brought as its own camera, so that the game's camera shows it.
void NukeSceneCamera(World& world, const char* name);

}  // namespace sf
