// Flashes a slider's fill image when the scene asks (a filled bar catching the light).
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Image;

class SliderFillScript : public Behaviour {
 public:
  // Before the first frame: takes the image on its own object (its flash amount is its own).
  void Start() override;
  void FlashSlider();

 private:
  Ref<Image> image_;
};

}  // namespace sf
