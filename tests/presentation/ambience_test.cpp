// The ambient behaviours: the ground's particles (how often, where, which idle), clouds starting new passes, crystal
// clusters jittered or laid at random inside their outline, random idles and start points, and snapping to a grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/animator.h"
#include "platform/collider.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "presentation/cloud_move.h"
#include "presentation/ground_spawner.h"
#include "presentation/random_animation.h"
#include "presentation/random_crystal_cluster.h"
#include "presentation/random_start_time.h"
#include "presentation/round_position.h"
#include "support/test_support.h"

namespace sf {
namespace {

// Behaviours are attached to nodes in a World, their fields filled in, and frames stepped by hand;
// the tests then read positions, animator values and log lines. Where chance is involved, checks
// are on ranges, shares or sets of outcomes instead of exact draws, and most worlds get a fixed
// seed so runs repeat. Scenes whose fields must be set before the behaviours start are built
// between BeginBatch and EndBatch. Logged supplies a world with captured log lines, and
// ClusterScene builds on it for the crystal tests.
constexpr float kFrame = 1.0f / 60;

// A world whose log lines (a development build's) the test reads.
struct Logged {
  // The old flag is read before the constructor body changes it and put back on destruction, so an
  // early return from a failed assertion can't leak development mode into other tests.
  struct Dev {
    bool was = Debug::development();
    Dev() { Debug::SetDevelopment(true); }
    ~Dev() { Debug::SetDevelopment(was); }
  } dev;
  test::QuietLog quiet;
  test::LogCapture log;
  // Declared last and so destroyed first: whatever the world logs while going down still meets the
  // capture and the development flag.
  World world;
  Logged() { world.random().Seed(11); }
  // Lines that start so.
  int Count(const std::string& prefix) const {
    // rfind from position 0 can match only at the very start of a line, which makes it a prefix
    // test.
    return static_cast<int>(
        std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
};

TEST(GroundSpawner, AboutFourChecksInTenMakeAParticleOnAWholeRowOverTheBoard) {
  Logged g;
  g.world.templates().Register("mote", [](World&, Node& root) { root.AddComponent<Animator>(); });
  g.world.BeginBatch();
  auto* spawner = g.world.CreateNode("ground")->AddComponent<GroundSpawner>();
  spawner->particle = "mote";
  spawner->spawnFrequency = {0.1f, 0.1f};  // one check every 0.1 s
  g.world.EndBatch();
  for (int i = 0; i < 2000; ++i) g.world.Step(0.1f);  // a check a frame
  const auto made = spawner->node()->children();
  // 0.4 of 2000 checks is 800 particles. The tolerance of 0.04 allows 80 either way, between three
  // and four standard deviations.
  EXPECT_NEAR(static_cast<double>(made.size()) / 2000, 0.4, 0.04);
  std::set<int> rows, idles;
  for (Node* p : made) {
    const Vec3 at = p->position();
    EXPECT_GE(at.x, -2.5f);
    EXPECT_LE(at.x, 2.5f);
    EXPECT_EQ(at.y, std::round(at.y));
    rows.insert(static_cast<int>(at.y));
    idles.insert(p->GetComponent<Animator>()->GetInteger("idleid"));
  }
  // Comparing whole sets checks both sides: no particle fell outside these rows, and each row was
  // used at least once.
  EXPECT_EQ(rows, (std::set<int>{-2, -1, 0, 1}));
  EXPECT_EQ(idles, (std::set<int>{0, 1}));

  // Without a particle a check says so and makes nothing, and the checks go on.
  spawner->particle.clear();
  const size_t before = spawner->node()->childCount();
  // 60 frames are about one second, enough for roughly ten checks at 0.1 s each.
  for (int i = 0; i < 60; ++i) g.world.Step(kFrame);
  EXPECT_EQ(spawner->node()->childCount(), before);
  EXPECT_GE(g.Count("Ground: Missing particle game object!"), 1);
}

TEST(CloudMove, DriftsRightAndStartsANewPassFromTheLeftOncePastTheEnd) {
  World world;
  world.random().Seed(3);
  world.BeginBatch();
  auto* cloud = world.CreateNode("cloud")->AddComponent<CloudMove>();
  world.EndBatch();
  // The first frame picks the speed and the height, so neither is read before it.
  world.Step(kFrame);
  EXPECT_GE(cloud->speed, 0.04f);
  EXPECT_LE(cloud->speed, 0.16f);
  EXPECT_GE(cloud->y(), -2.8f);
  EXPECT_LE(cloud->y(), 2.8f);
  const float x = cloud->x();
  world.Step(kFrame);
  // One frame's drift is at most 0.16 / 60, about 0.0027, so the tolerance has to be far smaller
  // than that.
  EXPECT_NEAR(cloud->x() - x, cloud->speed * kFrame, 1e-5);
  EXPECT_EQ(cloud->node()->localPosition().x, cloud->x());

  cloud->SetPlace(3.3f, 0);
  world.Step(kFrame);
  EXPECT_GE(cloud->x(), -8.0f);
  // A new pass begins at -4.75 at the latest; the added term leaves room for one frame of drift at
  // top speed.
  EXPECT_LE(cloud->x(), -4.75f + 0.16f * kFrame);
  EXPECT_GE(cloud->speed, 0.04f);
}

TEST(RoundPosition, SnapsToItsGridHalvesToEven) {
  World world;
  Node* n = world.CreateNode("n");
  auto* r = n->AddComponent<RoundPosition>();
  r->ile = 100;
  struct Case {
    float x, expect;
  };
  // With ile at 100, 0.125 becomes 12.5, an exact tie that goes to the even 12, while 13.5 goes to
  // 14. -0.126 is no tie: -12.6 rounds to -13.
  for (Case c : {Case{0.125f, 0.12f}, Case{0.135f, 0.14f}, Case{-0.126f, -0.13f}, Case{1.0f, 1.0f}}) {
    n->SetPosition({c.x, c.x, 7});
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(n->position().x, c.expect) << c.x;
    EXPECT_FLOAT_EQ(n->position().y, c.expect) << c.x;
    EXPECT_FLOAT_EQ(n->position().z, 7);
  }
  r->ile = 1;
  n->SetPosition({2.5f, 3.5f, 0});
  world.Step(kFrame);
  // Rounding halves up would give 3 for 2.5; going to the even neighbour gives 2, and 3.5 gives 4.
  // A grid of 1 means whole units.
  EXPECT_EQ(n->position().xy(), Vec2(2, 4));
}

// The constructor leaves the batch open so that a test can still set the layout's options; Start
// closes it and runs the first frame. Options set after Start come too late for the layout.
struct ClusterScene {
  Logged g;
  Node* cluster = nullptr;
  RandomCrystalCluster* layout = nullptr;
  PolygonCollider2D* outline = nullptr;
  explicit ClusterScene(std::vector<Vec2> outlinePoints) {
    g.world.templates().Register("crystal", [](World&, Node&) {});
    g.world.BeginBatch();
    cluster = g.world.CreateNode("cluster");
    // Off the origin on purpose: mixing up local and world positions would show in the checks.
    cluster->SetPosition({1, 2, 0});
    outline = cluster->AddComponent<PolygonCollider2D>();
    outline->points = std::move(outlinePoints);
    layout = cluster->AddComponent<RandomCrystalCluster>();
    layout->crystal = "crystal";
    for (int i = 0; i < 3; ++i) g.world.CreateNode("authored", cluster)->SetLocalPosition({0.1f * i, 0, 0});
  }
  void Start() {
    g.world.EndBatch();
    g.world.Step(kFrame);
  }
};

TEST(RandomCrystalCluster, JittersItsCrystalsSidewaysWithinTheSpread) {
  ClusterScene s({{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}});
  s.Start();
  ASSERT_EQ(s.cluster->childCount(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const Vec3 p = s.cluster->GetChild(i)->localPosition();
    // The shift is measured in the x-z plane from each crystal's authored place at 0, 0.1 or 0.2,
    // so the children must keep their order.
    EXPECT_LE(std::hypot(p.x - 0.1f * i, p.z), 0.05f + 1e-5);
    EXPECT_EQ(p.y, 0) << "never up or down";
  }
  EXPECT_FALSE(s.outline->enabled());
  // The layout logs this word only when it lays crystals at random, so none here shows that path
  // wasn't taken.
  EXPECT_EQ(s.g.Count("welp"), 0);
}

TEST(RandomCrystalCluster, LaysNewCrystalsAtRandomInsideItsOutline) {
  {
    // The outline fills the 1 x 1 square round the middle: the first tries all land.
    ClusterScene s({{-0.6f, -0.6f}, {0.6f, -0.6f}, {0.6f, 0.6f}, {-0.6f, 0.6f}});
    s.layout->randomPositions = true;
    s.layout->randomSpread = false;
    s.Start();
    s.g.world.Step(kFrame);  // the authored crystals are gone
    const size_t n = s.cluster->childCount();
    EXPECT_GE(n, 10u);
    EXPECT_LE(n, 13u);
    EXPECT_EQ(s.g.Count("welp 3"), 1);
    EXPECT_EQ(s.g.Count("Point in collider ("), static_cast<int>(n));
    // Every try lands inside this outline, so the tries equal the crystals added; a rejected point
    // would make them differ.
    EXPECT_EQ(s.g.Count("Added " + std::to_string(n) + ", tries " + std::to_string(n)), 1);
    for (Node* c : s.cluster->children()) {
      // Subtracting the cluster's place (1, 2) gives the offset from its middle, at most half the
      // side of the square.
      EXPECT_LE(std::fabs(c->position().x - 1), 0.5f);
      EXPECT_LE(std::fabs(c->position().y - 2), 0.5f);
    }
    EXPECT_FALSE(s.outline->enabled());
  }
  {
    // An outline the square misses entirely: no crystal after a hundred tries.
    ClusterScene s({{3, 3}, {4, 3}, {4, 4}});
    s.layout->randomPositions = true;
    s.Start();
    s.g.world.Step(kFrame);
    // The authored crystals are removed even when no new one finds a place, so the cluster ends up
    // empty.
    EXPECT_EQ(s.cluster->childCount(), 0u);
    EXPECT_EQ(s.g.Count("Added 0, tries 100"), 1);
  }
}

TEST(RandomAnimation, PicksTheIdleAmongItsClipsOrSaysWhatIsMissing) {
  Logged g;
  std::set<std::string> picked;
  // With two clips to choose from, 40 fresh nodes make it practically certain that both turn up.
  for (int i = 0; i < 40; ++i) {
    g.world.BeginBatch();
    Node* n = g.world.CreateNode("crystal");
    auto* a = n->AddComponent<Animator>();
    n->AddComponent<RandomAnimation>()->animations = {"Glint2", "Glint3"};
    g.world.EndBatch();
    g.world.Step(kFrame);
    picked.insert(a->ClipFor("Idle1"));
    // Only the idle clip is replaced; any other name comes back as it was.
    EXPECT_EQ(a->ClipFor("Other"), "Other");
  }
  EXPECT_EQ(picked, (std::set<std::string>{"Glint2", "Glint3"}));

  g.world.CreateNode("bare")->AddComponent<RandomAnimation>()->animations = {"Glint2"};
  auto* none = g.world.CreateNode("none");
  none->AddComponent<Animator>();
  none->AddComponent<RandomAnimation>();
  g.world.Step(kFrame);
  // Exactly one line of each kind: the 40 complete nodes above logged neither, and each incomplete
  // node complains only about its own lack.
  EXPECT_EQ(g.Count("Missing animator for random animation"), 1);
  EXPECT_EQ(g.Count("No animations for random animation"), 1);
}

TEST(RandomStartTime, StartsEachPlayerAtARandomPointOfItsClipOnceItPlaysOne) {
  World world;
  world.random().Seed(5);
  world.BeginBatch();
  std::vector<Animator*> players;
  auto* starts = world.CreateNode("cluster")->AddComponent<RandomStartTime>();
  for (int i = 0; i < 6; ++i) {
    auto* a = world.CreateNode("crystal")->AddComponent<Animator>();
    // The clip length is the upper bound of the random offset, hence the checks against 4.
    a->SetClipLength("Idle1", 4);
    players.push_back(a);
    starts->animators.emplace_back(a);
  }
  players[0]->SetPlayingClip("Idle1");  // already showing its clip when the cluster starts
  world.EndBatch();
  world.Step(kFrame);
  const float first = players[0]->GetFloat("offset");
  EXPECT_GT(first, 0);
  EXPECT_LE(first, 4);
  // A player without a clip is left at 0 and waits, while players[0] already has its offset from
  // the same frame.
  EXPECT_EQ(players[1]->GetFloat("offset"), 0) << "not showing a clip yet";
  for (size_t i = 1; i < players.size(); ++i) players[i]->SetPlayingClip("Idle1");
  world.Step(kFrame);
  std::set<float> offsets;
  for (Animator* a : players) {
    EXPECT_GE(a->GetFloat("offset"), 0);
    EXPECT_LE(a->GetFloat("offset"), 4);
    offsets.insert(a->GetFloat("offset"));
  }
  EXPECT_EQ(offsets.size(), players.size()) << "each its own";
  // The second frame serves only the waiting players; drawing again for players[0] would make its
  // animation jump.
  EXPECT_EQ(players[0]->GetFloat("offset"), first) << "once only";
  world.Step(kFrame);
  // Once every player has its offset there is nothing left to wait for, and the behaviour switches
  // itself off.
  EXPECT_FALSE(starts->enabled());
}

}  // namespace
}  // namespace sf
