// SplashScript: a timed splash. It shows one of its pictures, then over its last second fades itself and its tint
// out and removes itself, leaving the pictures transparent.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Image;
class Node;

class SplashScript : public Behaviour {
 public:
  std::vector<std::string> splashes;  // the pictures setSplash picks from
  std::string endGameSplash;
  float lifeTime = 5;
  Ref<Node> tint;  // an object with an image

  // Before the first frame: takes the start opacities of its own image and the tint's.
  void Start() override;
  // Every frame: the countdown and the fade of its last second.
  void Update() override;
  void setSplash(int index);
  void setEndSplash();

 private:
  Image* OwnImage() const;
  Image* TintImage() const;
  float ownStartAlpha_ = 1, tintStartAlpha_ = 1;
};

}  // namespace sf
