// The warp jump's full-screen pass: covering from the middle out after its delay, fading out at the next step after
// it is asked to (once, however often it is asked), and switching itself off when faded.
#include <gtest/gtest.h>

#include "platform/steps.h"

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/full_screen_transition.h"

namespace sf {
namespace {

constexpr float kFrame = 1.0f / 60;

struct Pass {
  World world;
  FullScreenTransition* t = nullptr;
  Pass() {
    world.device().SetScreenSize(1280, 720);
    Node* cam = world.CreateNode("camera");
    cam->SetTag("MainCamera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 3;
    t = cam->AddComponent<FullScreenTransition>();
    t->TransitionMaterial = TransitionEffect{};
    world.Step(kFrame);
  }
  void Seconds(float s) { test::StepSeconds(world, s); }
  // The diamonds showing now.
  int Shown() const {
    int n = 0;
    if (Node* h = t->holder())
      for (Node* d : h->children()) n += d->activeInHierarchy() && d->GetComponent<Image>()->size.x > 0;
    return n;
  }
};

TEST(FullScreenTransition, CoversFromTheMiddleAfterItsDelayAndFadesAwayOnceAskedThenSwitchesOff) {
  Pass p;
  EXPECT_FALSE(p.t->enabled());
  p.t->TweenIn(1, 1.5f);
  EXPECT_TRUE(p.t->enabled());
  EXPECT_FLOAT_EQ(p.t->usedMaterial.fade, 1);
  p.Seconds(0.95f);
  EXPECT_FLOAT_EQ(p.t->usedMaterial.cutoff, 0);
  EXPECT_EQ(p.Shown(), 0);
  p.Seconds(0.8f);  // halfway through the 1.5 s
  const int half = p.Shown();
  EXPECT_GT(half, 0);
  // The middle is covered before the corners.
  Node* middle = nullptr;
  for (Node* d : p.t->holder()->children())
    if (d->localPosition().x == 0 && d->localPosition().y == 0) middle = d;
  ASSERT_NE(middle, nullptr);
  EXPECT_TRUE(middle->activeInHierarchy());
  p.Seconds(0.8f);
  EXPECT_NEAR(p.t->usedMaterial.cutoff, 1, 1e-4);
  EXPECT_GT(p.Shown(), half);
  EXPECT_EQ(p.Shown(), static_cast<int>(p.t->holder()->childCount())) << "the whole view";
  EXPECT_TRUE(p.t->Covering());

  // Asked twice before the next step: one fade-out of a second.
  p.t->TweenOut();
  p.t->TweenOut();
  EXPECT_FLOAT_EQ(p.t->delay, 0.1f);
  p.Seconds(0.5f);
  EXPECT_GT(p.t->usedMaterial.fade, 0.6f) << "in-cubic: slow at first";
  EXPECT_LT(p.t->usedMaterial.fade, 1);
  p.Seconds(0.55f);
  EXPECT_FALSE(p.t->enabled());
  EXPECT_FALSE(p.t->Covering());
  EXPECT_FALSE(p.t->holder()->activeSelf());
}

}  // namespace
}  // namespace sf
