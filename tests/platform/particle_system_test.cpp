// Particles: how many fly and for how long, that a seed replays them, that a low step rate changes the picture
// only at that rate, and that their number never shifts the world's own random numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/draw_list.h"
#include "platform/node.h"
#include "platform/particle_system.h"
#include "platform/steps.h"
#include "platform/world.h"

namespace sf {
namespace {

constexpr float kFrame = test::kFrameTime;

struct Sparks {
  World world;
  ParticleSystem* p = nullptr;
  explicit Sparks(uint64_t worldSeed, uint64_t seed = 0) {
    world.random().Seed(worldSeed);
    world.BeginBatch();
    p = world.CreateNode("sparks")->AddComponent<ParticleSystem>();
    p->sprite = "spark";
    p->seed = seed;
    p->burstCount = 5;
    p->rate = 30;
    p->duration = 0.5f;
    p->lifetimeMin = p->lifetimeMax = 1;
    p->gravity = 1;
    world.EndBatch();
    world.Step(kFrame);
  }
  void Seconds(float s) { test::StepSeconds(world, s); }
};

TEST(ParticleSystem, ABurstEmitsForItsDurationAndEachParticleLivesItsLife) {
  Sparks s(7);
  EXPECT_FALSE(s.p->isPlaying());
  s.p->Play();
  EXPECT_EQ(s.p->liveCount(), 5);
  s.Seconds(0.5f);
  EXPECT_EQ(s.p->liveCount(), 5 + 15) << "30 a second for half a second";
  s.Seconds(0.25f);
  EXPECT_EQ(s.p->liveCount(), 20) << "emission is over";
  EXPECT_FALSE(s.p->isEmitting());
  s.Seconds(0.27f);
  EXPECT_NEAR(s.p->liveCount(), 14, 1) << "the burst's particles (and the first of the rest) are gone after a second";
  s.Seconds(0.5f);
  EXPECT_EQ(s.p->liveCount(), 0);
  EXPECT_FALSE(s.p->isPlaying());
  EXPECT_TRUE(BuildDrawList(s.world).empty()) << "nothing left to draw";

  // A looping system keeps its rate up for as long as it plays, never above its cap; Stop clears it at once.
  s.p->loop = true;
  s.p->maxParticles = 25;
  s.p->Play();
  s.Seconds(3);
  EXPECT_EQ(s.p->liveCount(), 25);
  s.p->Stop();
  EXPECT_EQ(s.p->liveCount(), 0);
  // Stopping without clearing lets the flight end on its own.
  s.p->Play();
  s.Seconds(0.5f);
  s.p->Stop(false);
  EXPECT_GT(s.p->liveCount(), 0);
  s.Seconds(1.05f);
  EXPECT_EQ(s.p->liveCount(), 0);
}

// Where the particles of a burst are 0.2 s after it, for a world seed (and a system seed).
std::vector<Vec2> AfterAFifth(uint64_t worldSeed, uint64_t seed = 0) {
  Sparks s(worldSeed, seed);
  s.p->Play();
  s.Seconds(0.2f);
  std::vector<Vec2> out;
  for (const auto& q : s.p->particles()) out.push_back(q.position);
  return out;
}

// Less motion: a third of the particles (the first of a burst among them), and no spiral.
TEST(ParticleSystem, ReducedMotionThrowsAThirdOfTheParticlesAndNoSpiral) {
  Sparks s(7);
  s.world.reducedMotion = true;
  s.p->burstCount = 9;
  s.p->rate = 0;
  s.p->swirl = 3;
  s.p->speedMin = s.p->speedMax = 1;
  s.p->gravity = 0;
  s.p->Play();
  EXPECT_EQ(s.p->liveCount(), 3);
  for (const auto& particle : s.p->particles())
    EXPECT_NEAR(std::hypot(particle.velocity.x, particle.velocity.y), 1, 1e-4) << "straight out, no spiral";
  s.world.reducedMotion = false;
  s.p->Play();
  EXPECT_EQ(s.p->liveCount(), 9);
  EXPECT_NEAR(std::hypot(s.p->particles().front().velocity.x, s.p->particles().front().velocity.y), std::sqrt(10.0f),
              1e-4);
}

TEST(ParticleSystem, TheSameSeedThrowsTheParticlesTheSameWay) {
  const auto a = AfterAFifth(7);
  ASSERT_EQ(a.size(), 5u + 6u);
  EXPECT_EQ(AfterAFifth(7), a);
  EXPECT_NE(AfterAFifth(8), a);
  // A system's own seed wins over the world's.
  EXPECT_EQ(AfterAFifth(7, 99), AfterAFifth(8, 99));
}

TEST(ParticleSystem, TheWorldsRandomNumbersDoNotDependOnHowManyParticlesFly) {
  auto nextAfter = [](int burst) {
    Sparks s(3);
    s.p->burstCount = burst;
    s.p->Play();
    s.Seconds(0.3f);
    return s.world.random().Range(0, 1000000);
  };
  EXPECT_EQ(nextAfter(1), nextAfter(300));
}

TEST(ParticleSystem, ALowStepRateChangesWhatIsDrawnOnlyAtThatRate) {
  Sparks s(5);
  s.p->stepRate = 10;
  s.p->speedMin = s.p->speedMax = 1;
  s.p->Play();
  int changes = 0;
  DrawList last = BuildDrawList(s.world);
  for (int i = 0; i < 60; ++i) {
    s.world.Step(kFrame);
    DrawList now = BuildDrawList(s.world);
    changes += !(now == last);
    last = std::move(now);
  }
  EXPECT_NEAR(changes, 10, 1) << "ten steps in a second";
  // The particles still cover the distance of the time that passed.
  const Vec2 p = s.p->particles().front().position;
  EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 1.0f, 0.25f);
}

TEST(ParticleSystem, DrawsEachParticleAtItsWorldPlaceFollowingItsNode) {
  World world;
  world.BeginBatch();
  Node* n = world.CreateNode("sparks");
  n->SetPosition({2, 1, 0});
  n->SetLocalScale({2, 2, 1});
  auto* p = n->AddComponent<ParticleSystem>();
  p->sprite = "spark";
  p->frames = 4;
  p->burstCount = 1;
  p->speedMin = p->speedMax = 0;
  p->radius = 0.5f;
  p->angleMin = p->angleMax = 90;  // straight up
  p->lifetimeMin = p->lifetimeMax = 1;
  p->startScale = 1;
  p->endScale = 0;
  p->startColor = {1, 0, 0, 1};
  p->endColor = {0, 0, 1, 1};
  p->layer = DrawLayer::GUI;
  p->order = 7;
  world.EndBatch();
  p->Play();
  world.Step(0.5f);
  const DrawList list = BuildDrawList(world);
  ASSERT_EQ(list.size(), 1u);
  const DrawItem& item = list.front();
  EXPECT_EQ(item.kind, DrawKind::Particles);
  EXPECT_EQ(item.picture, "spark");
  EXPECT_EQ(item.layer, DrawLayer::GUI);
  EXPECT_EQ(item.order, 7);
  ASSERT_EQ(item.particles.size(), 1u);
  const ParticleQuad& q = item.particles.front();
  EXPECT_NEAR(q.position.x, 2, 1e-5);
  EXPECT_NEAR(q.position.y, 1 + 2 * 0.5f, 1e-5) << "the ring scaled with the node";
  EXPECT_NEAR(q.scale, 2 * 0.5f, 1e-5);
  EXPECT_NEAR(q.color.r, 0.5f, 1e-5);
  EXPECT_NEAR(q.color.b, 0.5f, 1e-5);
  EXPECT_EQ(q.frame, 2) << "half way through four frames";
}

}  // namespace
}  // namespace sf
