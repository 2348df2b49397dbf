/*
 * Advances a stored place by speed times the frame's scaled time and copies it to the node, whose
 * z stays unchanged.
 */
#include "presentation/cloud_move.h"

#include "platform/node.h"
#include "platform/world.h"

namespace sf {

void CloudMove::Start() {
  Random& rnd = world().random();
  speed = rnd.Range(0.04f, 0.16f);
  x_ = rnd.Range(-5.0f, 5.0f);
  y_ = rnd.Range(-2.8f, 2.8f);
  Step();
}

void CloudMove::Update() {
  if (x_ > kPassEnd) {
    Random& rnd = world().random();
    speed = rnd.Range(0.04f, 0.16f);
    // From -5 at 0.1 units a second, a pass takes 82.5 s.
    x_ = rnd.Range(-8.0f, -4.75f);
    y_ = rnd.Range(-2.8f, 2.8f);
  }
  Step();
}

void CloudMove::Step() {
  x_ += speed * world().deltaTime();
  node()->SetLocalPosition({x_, y_, node()->localPosition().z});
}

}  // namespace sf
