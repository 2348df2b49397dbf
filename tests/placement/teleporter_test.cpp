// Teleporters wander for ever along their path: from a random point of it, with a random glow, slowly, and back round
// to where they began; one without a path or an animator says so and stays put.
#include <cmath>

#include "flow/play_fixture.h"
#include "placement/teleporter_script.h"
#include "platform/animator.h"

namespace sf::test {
namespace {

class Teleporter : public PlayFixture {};

float Distance(Vec3 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST_F(Teleporter, WandersRoundItsPathFromARandomPointAndComesBack) {
  PlayText(R"(level 1
towers arc
teleporter (-2.6,2.1) (2.8,-2.2)
board
  H. .. .. .. ..
  .. .. .. .. ..
  .. .. .. .. ..
  .+ .. .. .. ..
end
(0,3): house needs=W
)", false);
  auto* t = world.FindObjectOfType<TeleporterScript>();
  ASSERT_TRUE(t);
  Frames(1);
  const int idle = t->animator->GetInteger("idle");
  EXPECT_GE(idle, 0);
  EXPECT_LE(idle, 2);
  const Vec3 start = t->node()->position();
  const Vec2 from = Distance(start, t->path[0]) < 1e-4f ? t->path[0] : t->path[1];
  const Vec2 to = Distance(start, t->path[0]) < 1e-4f ? t->path[1] : t->path[0];
  ASSERT_LT(Distance(start, from), 1e-4f) << "it starts on a point of its path";
  Run(2);
  EXPECT_GT(Distance(t->node()->position(), from), 0.0f) << "on its way within the first moments";
  EXPECT_LT(Distance(t->node()->position(), from), 0.5f) << "slowly";
  // Each leg takes 18 to 36 s; the loop ends where it began and starts again.
  EXPECT_TRUE(RunUntil([&] { return Distance(t->node()->position(), to) < 1e-3f; }, 37));
  EXPECT_TRUE(RunUntil([&] { return Distance(t->node()->position(), from) < 1e-3f; }, 37));
  // (in-out-sine: a 36 s leg moves a tenth of a unit in its first 3 s)
  EXPECT_TRUE(RunUntil([&] { return Distance(t->node()->position(), from) > 0.1f; }, 4)) << "and goes round again";
}

TEST_F(Teleporter, WithoutAPathOrAnAnimatorItSaysSoAndStaysPut) {
  Node* noPath = world.CreateNode("teleporter");
  noPath->AddComponent<Animator>();
  noPath->AddComponent<TeleporterScript>();
  Node* noAnimator = world.CreateNode("teleporter");
  noAnimator->SetPosition({1, 1, 0});
  noAnimator->AddComponent<TeleporterScript>()->path = {{0, 0}};
  Frames(60);
  EXPECT_TRUE(Has("Missing path!"));
  EXPECT_TRUE(Has("Missing animator for random animation"));
  EXPECT_EQ(noAnimator->position(), (Vec3{1, 1, 0}));
}

}  // namespace
}  // namespace sf::test
