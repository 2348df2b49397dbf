// The warp jump's full-screen pass: off until asked, covering after its delay, fading out at the next step after it
// is asked to (once, however often it is asked), then off again.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/node.h"
#include "platform/screen_pass.h"
#include "platform/steps.h"
#include "platform/world.h"
#include "presentation/full_screen_transition.h"

namespace sf {
namespace {

constexpr float kFrame = test::kFrameTime;

struct Pass {
  World world;
  FullScreenTransition* t = nullptr;
  Pass() {
    // As a scene makes it: the material is set before the camera wakes.
    world.BeginBatch();
    Node* cam = world.CreateNode("camera");
    cam->AddComponent<Camera>();
    t = cam->AddComponent<FullScreenTransition>();
    t->TransitionMaterial = ImageEffect{"diamondWipe", {0.2f, 0.1f, 0.3f, 1}, {}};
    world.EndBatch();
    world.Step(kFrame);
  }
  void Seconds(float s) { test::StepSeconds(world, s); }
  float Cutoff() const { return t->usedMaterial.GetFloat("_Cutoff", -1); }
  float Fade() const { return t->usedMaterial.GetFloat("_Fade", -1); }
  bool Drawn() const { return !CollectScreenPasses(world).empty(); }
};

TEST(FullScreenTransition, CoversAfterItsDelayThenFadesOnceWhenAskedAndSwitchesOff) {
  Pass p;
  EXPECT_FALSE(p.t->enabled());
  EXPECT_FALSE(p.Drawn()) << "off until the jump";
  p.t->TweenIn(1, 1.5f);
  EXPECT_TRUE(p.Drawn());
  EXPECT_FLOAT_EQ(p.Cutoff(), 0);
  EXPECT_FLOAT_EQ(p.Fade(), 1);
  p.Seconds(0.95f);
  EXPECT_FLOAT_EQ(p.Cutoff(), 0) << "still waiting out the delay";
  p.Seconds(0.8f);  // 0.75 s of the 1.5 s: in-out-sine is at its middle
  EXPECT_NEAR(p.Cutoff(), 0.5f, 0.03f);
  EXPECT_NEAR(p.t->cutoffMix, p.Cutoff(), 1e-6);
  p.Seconds(0.8f);
  EXPECT_FLOAT_EQ(p.Cutoff(), 1);
  EXPECT_TRUE(p.t->Covering());

  // Asked twice before the next step: one fade-out of a second, which only starts at that step.
  p.t->TweenOut();
  p.t->TweenOut();
  EXPECT_FLOAT_EQ(p.t->delay, 0.1f);
  EXPECT_TRUE(p.t->shouldFadeOut);
  p.world.Step(kFrame);
  EXPECT_FALSE(p.t->shouldFadeOut);
  EXPECT_FLOAT_EQ(p.t->cutoffMix, 1);
  p.Seconds(0.5f);
  // In-cubic: an eighth of the way down after half the time.
  EXPECT_NEAR(p.Fade(), 1 - 0.125f, 0.03f);
  EXPECT_FLOAT_EQ(p.Cutoff(), 1) << "the cover stays while it fades";
  p.Seconds(0.55f);
  EXPECT_FLOAT_EQ(p.Fade(), 0);
  EXPECT_FALSE(p.t->enabled());
  EXPECT_FALSE(p.t->Covering());
  EXPECT_FALSE(p.Drawn());
  p.Seconds(1);
  EXPECT_FALSE(p.t->enabled()) << "one fade-out only";
}

TEST(FullScreenTransition, WithoutAMaterialThereIsNoPass) {
  World world;
  Node* cam = world.CreateNode("camera");
  cam->AddComponent<Camera>();
  auto* t = cam->AddComponent<FullScreenTransition>();
  t->TweenIn(0, 0.5f);
  world.Step(kFrame);
  EXPECT_TRUE(t->enabled());
  EXPECT_TRUE(CollectScreenPasses(world).empty());
  EXPECT_FALSE(t->Covering());
}

}  // namespace
}  // namespace sf
