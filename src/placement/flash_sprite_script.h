// Blinks a set of sprites between a flash colour (or hidden) and their own colour, a given number of times or for ever.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

namespace sf {

class FlashSpriteScript : public Behaviour {
 public:
  std::vector<Ref<SpriteRenderer>> sprites;
  float onDuration = 0.5f;
  float offDuration = 0.5f;
  Color flashColor = Color::Red();
  int times = -1;  // -1 blinks for ever
  bool useDisable = false;
  bool enableOnStart = false;

  // Before the first frame.
  void Start() override;
  void enable();
  void disable();
  bool blinking() const { return blinking_; }

 private:
  Routine Blink();
  void SetFlashed(bool flashed);
  Color baseColor_ = Color::White();
  bool blinking_ = false;
  RoutineHandle routine_;
};

}  // namespace sf
