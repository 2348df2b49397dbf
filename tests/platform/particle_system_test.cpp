// Particle bursts: how many fly, for how long, and that a seed replays them.
#include <gtest/gtest.h>

#include "platform/steps.h"

#include "platform/particle_system.h"
#include "platform/render.h"
#include "platform/world.h"

namespace sf {
namespace {

constexpr float kFrame = 1.0f / 60;

struct Burst {
  World world;
  ParticleSystem* p = nullptr;
  explicit Burst(uint64_t seed) {
    world.random().Seed(seed);
    p = world.CreateNode("sparks")->AddComponent<ParticleSystem>();
    p->sprite = "spark";
    p->burstCount = 5;
    p->rate = 30;
    p->duration = 0.5f;
    p->lifetimeMin = p->lifetimeMax = 1;
    world.Step(kFrame);
  }
  void Seconds(float s) { test::StepSeconds(world, s); }
};

TEST(ParticleSystem, ABurstEmitsForItsDurationAndEachParticleLivesItsLife) {
  Burst b(7);
  b.p->Play();
  EXPECT_EQ(b.p->liveCount(), 5);
  b.Seconds(0.5f);
  EXPECT_NEAR(b.p->liveCount(), 5 + 15, 1) << "30 a second for half a second";
  // The burst's particles fade as they age and go at the end of their life; the system then stops.
  b.Seconds(0.55f);
  EXPECT_NEAR(b.p->liveCount(), 15, 1);
  b.Seconds(0.6f);
  EXPECT_EQ(b.p->liveCount(), 0);
  EXPECT_FALSE(b.p->isPlaying());
  EXPECT_TRUE(b.p->node()->children().empty() || b.p->node()->children().front()->destroyed());

  // Stopping takes the particles in flight away.
  b.p->Play();
  b.p->Stop();
  b.Seconds(kFrame);
  EXPECT_EQ(b.p->liveCount(), 0);
}

// Where the first particle of a burst is 0.2 s after it was thrown, for a seed (one world at a time).
Vec3 FirstParticleAfterAFifth(uint64_t seed) {
  Burst b(seed);
  b.p->Play();
  b.Seconds(0.2f);
  return b.p->node()->children().front()->localPosition();
}

TEST(ParticleSystem, TheSameSeedThrowsTheParticlesTheSameWay) {
  const Vec3 a = FirstParticleAfterAFifth(7);
  EXPECT_EQ(FirstParticleAfterAFifth(7), a);
  EXPECT_NE(FirstParticleAfterAFifth(8), a);
}

}  // namespace
}  // namespace sf
