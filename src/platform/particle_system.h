// ParticleSystem: many small sprites thrown from a node. The particles live in one flat array owned by the
// behaviour, not as nodes, and are drawn as one batch, so a few hundred of them cost a few microseconds a frame.
//
// Play() throws out a burst and then keeps emitting at `rate` for `duration` (or for as long as it plays, with
// `loop`); each particle flies from the node, turns, grows or shrinks and changes colour over its own life, and is
// gone at its end. Particles move in the node's space (they follow the node). A system draws its own random numbers
// from a generator seeded once when it is made (from `seed`, or from the world's generator), so a seeded run
// replays every particle and the number of particles never shifts the random numbers the game draws.
//
// Ambient effects can step at a low rate (`stepRate`), so the particles change, and the frame needs drawing again,
// only that many times a second.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/render.h"

namespace sf {

// One particle as drawn (draw_list.h carries a system's quads in its draw item).
struct ParticleQuad {
  Vec2 position;  // world
  float rotation = 0;
  float scale = 1;
  Color color = Color::White();
  int frame = 0;
  bool operator==(const ParticleQuad&) const = default;
};

class ParticleSystem : public Behaviour {
 public:
  BehaviourKind kind() const override { return BehaviourKind::Particles; }
  struct Particle {
    Vec2 position;  // in the node's space
    Vec2 velocity;  // units a second
    float rotation = 0, spin = 0;  // degrees, degrees a second
    float age = 0, life = 1;
    float size = 1;  // a scale drawn for this particle, times the size over its life
  };

  // The look: each particle's picture (with `frames` > 1 the frames "sprite:0" ... are played over its life).
  std::string sprite;
  int frames = 1;
  DrawLayer layer = DrawLayer::Effects;
  int order = 0;

  // Emission.
  int burstCount = 16;  // thrown out at once by Play()
  float rate = 0;       // then this many a second ...
  float duration = 0;   // ... for this long
  bool loop = false;    // ... or for as long as it plays
  bool playOnAwake = false;
  int maxParticles = 1000;
  // Where they start: on a ring of `radius` round the node, and anywhere in a `box` centred on it.
  float radius = 0;
  Vec2 box;

  // Motion: outwards in a direction between angleMin and angleMax (degrees, 0 to the right, counter-clockwise).
  float angleMin = 0, angleMax = 360;
  float speedMin = 0.5f, speedMax = 1.5f;
  float swirl = 0;    // units a second across the outward direction (a spiral)
  float gravity = 0;  // units a second squared, downwards (negative rises)
  float drag = 0;     // the share of the speed lost each second
  float spinMin = 0, spinMax = 0;
  bool randomRotation = false;

  // Over each life.
  float lifetimeMin = 0.5f, lifetimeMax = 1;
  float sizeMin = 1, sizeMax = 1;
  float startScale = 1, endScale = 0.3f;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};

  // Steps a second (0: every frame). Time is kept whole: a low rate moves the particles in larger steps.
  float stepRate = 0;
  // Ambient decoration: its changes alone are drawn at the rate pixel art animates at, not every frame.
  bool ambient = false;
  // The generator's seed; 0 draws one from the world's generator when the system is made.
  uint64_t seed = 0;

  // At creation: seeds its generator; starts playing when asked to.
  void Awake() override;
  // Every frame: emits what is due and moves the particles.
  void Update() override;
  void OnDisable() override { Stop(); }

  void Play();
  // Throws out `count` particles now (whether or not it plays).
  void Emit(int count);
  // Stops emitting; `clear` also removes the particles in flight (otherwise they live out their lives).
  void Stop(bool clear = true);
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int liveCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Advances the simulation by `dt` seconds (what Update does with the frame's time).
  void Simulate(float dt);

  // The particles as the renderer draws them: world positions, turns, scales, colours and frames.
  void AppendQuads(std::vector<ParticleQuad>& out) const;

 private:
  void EmitOne();
  Random random_;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  double emitted_ = 0;         // seconds of emission so far
  long long emittedCount_ = 0;  // particles of the emission (not the burst) made so far
  int thinned_ = 0;    // particles counted towards the thinning of reduced motion
  float pending_ = 0;  // frame time not yet stepped (low step rates)
};

}  // namespace sf
