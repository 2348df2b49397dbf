// Tweens and sequences (timelines).
#pragma once

namespace sf {

class World;

class TweenEngine {
 public:
  explicit TweenEngine(World& world) : world_(world) {}
  // Advances every running tween by dt seconds of game time.
  void Update(float dt);
  void KillAll(bool complete = false);

 private:
  World& world_;
};

}  // namespace sf
