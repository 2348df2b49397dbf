// ParticleSystem: a small sprite particle effect. Play() throws out a burst and then keeps emitting for a while; each
// particle is a child node with a sprite that flies, turns, shrinks and fades over its own life, and is removed at
// its end. Directions and speeds come from the world's seeded generator, so a seeded run replays them.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

namespace sf {

class ParticleSystem : public Behaviour {
 public:
  std::string sprite;  // each particle's picture
  DrawLayer layer = DrawLayer::Efects;
  int order = 0;
  int burstCount = 16;   // thrown out at once by Play()
  float rate = 0;        // then this many a second ...
  float duration = 0;    // ... for this long
  float lifetimeMin = 0.5f, lifetimeMax = 1;
  float speedMin = 0.5f, speedMax = 1.5f;  // world units a second, outwards
  float swirl = 0;       // world units a second across the outward direction (a spiral)
  float radius = 0;      // particles start on a ring of this radius round the node
  float gravity = 0;     // world units a second squared, downwards
  float spinMin = 0, spinMax = 0;  // degrees a second
  float startScale = 1, endScale = 0.3f;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};

  void Play();
  // Stops emitting and removes the particles in flight.
  void Stop();
  bool isPlaying() const { return emitting_ || !live_.empty(); }
  int liveCount() const { return static_cast<int>(live_.size()); }

  // Every frame: emits what is due and moves the particles in flight.
  void Update() override;
  void OnDisable() override { Stop(); }

 private:
  struct Particle {
    Ref<Node> node;
    Vec2 velocity;
    float spin = 0;
    float age = 0, life = 1;
  };
  void Emit();
  std::vector<Particle> live_;
  bool emitting_ = false;
  float emitted_ = 0;  // time emitting so far
  float owed_ = 0;     // fraction of a particle due
};

}  // namespace sf
