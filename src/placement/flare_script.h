// The gate button's flare: every `timeBetween` seconds it slides down and flashes, while the gate is open.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Image;
class SpriteRenderer;

class FlareScript : public Behaviour {
 public:
  bool isEnabled = false;
  float timeBetween = 1;
  float moveTime = 0.7f;
  float moveYBy = -0.7f;
  Ref<Image> flash;  // optional: an image whose opacity carries the flash

  // Before the first frame: picks the flash target (a sprite renderer here or above, else an image).
  void Start() override;
  void Update() override;
  void MoveFlare();
  float countdown() const { return countdown_; }

 private:
  float countdown_ = 0;
  Ref<SpriteRenderer> spriteTarget_;
  Ref<Image> imageTarget_;
};

}  // namespace sf
