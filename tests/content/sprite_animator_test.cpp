// The animation player: the clip and frame it shows for an Animator's parameters, triggers and played states, and
// the clip lengths it reports back.
#include "content/sprite_animator.h"

#include <gtest/gtest.h>

#include "content/sprite_library.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/world.h"

namespace sf {
namespace {

constexpr float kFrame = 1.0f / 60;

// A build marker's rules, a one-shot on a trigger, and a played state, over one four-frame sprite.
constexpr const char* kMarkerSet =
    "set marker\n"
    "clip off      once fps 1  frames -\n"
    "clip allow    loop fps 10 frames mark:0-1\n"
    "clip warp     loop fps 10 frames mark:2\n"
    "clip place    loop fps 10 frames mark:3\n"
    "clip poke     once fps 10 frames mark:1-3\n"
    "clip flash    once fps 10 frames mark:3-0\n"
    "on trigger poke -> poke then warp\n"
    "state Flash -> flash\n"
    "when int state == 3 -> place\n"
    "when int state == 1 and bool warp -> warp\n"
    "when int state == 1 -> allow\n"
    "otherwise -> off\n";

struct SpriteAnimatorTest : ::testing::Test {
  World world;
  SpriteLibrary sprites;
  std::shared_ptr<AnimationLibrary> library = std::make_shared<AnimationLibrary>();
  Node* node = nullptr;
  Animator* animator = nullptr;
  SpriteRenderer* renderer = nullptr;

  void SetUp() override {
    ASSERT_FALSE(sprites.palette().Parse("r ff0000\n", "palette.txt"));
    ASSERT_FALSE(sprites.AddSprite("sprite mark\nframe\nr\nframe\nr\nframe\nr\nframe\nr\n", "mark.txt"));
    ASSERT_FALSE(library->AddSet(kMarkerSet, "marker.txt", &sprites));
    node = world.CreateNode("marker");
    renderer = node->AddComponent<SpriteRenderer>();
    renderer->sprite = "marker";  // the set is found by the renderer's picture
    animator = node->AddComponent<Animator>();
    node->AddComponent<SpriteAnimator>()->library = library;
  }
  const std::string& Shown() const { return renderer->sprite; }
  SpriteAnimator* Player() const { return node->GetComponent<SpriteAnimator>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
};

TEST_F(SpriteAnimatorTest, PicksTheClipOfTheFirstRuleThatHolds) {
  struct Case {
    int state;
    bool warp;
    const char* clip;
    const char* picture;
  };
  const Case cases[] = {
      {0, false, "off", ""}, {1, false, "allow", "mark"}, {1, true, "warp", "mark:2"},
      {3, true, "place", "mark:3"}, {2, false, "off", ""},
  };
  for (const Case& c : cases) {
    animator->SetInteger("state", c.state);
    animator->SetBool("warp", c.warp);
    Frames(2);
    EXPECT_EQ(Player()->clip(), c.clip) << c.state << " " << c.warp;
    EXPECT_EQ(Shown(), c.picture) << c.state << " " << c.warp;
  }
}

TEST_F(SpriteAnimatorTest, ReportsClipLengthsAndStepsFramesByTime) {
  Frames(1);
  EXPECT_FLOAT_EQ(animator->ClipLength("allow"), 0.2f);
  EXPECT_FLOAT_EQ(animator->ClipLength("poke"), 0.3f);
  EXPECT_FLOAT_EQ(animator->ClipLength("Flash"), 0.4f);  // a played state answers with its clip's length
  EXPECT_FLOAT_EQ(animator->ClipLength("unknown"), 0);

  animator->SetInteger("state", 1);
  Frames(1);
  EXPECT_EQ(Shown(), "mark");
  Frames(6);  // 0.1 s into the clip
  EXPECT_EQ(Shown(), "mark:1");
  Frames(6);  // a loop comes round again
  EXPECT_EQ(Shown(), "mark");
  animator->speed = 0.5f;  // the Animator's speed slows the frames down
  Frames(6);
  EXPECT_EQ(Shown(), "mark");
  Frames(6);
  EXPECT_EQ(Shown(), "mark:1");
}

TEST_F(SpriteAnimatorTest, ATriggerPlaysOnceThenHoldsItsFollowerUntilTheRulesChange) {
  animator->SetInteger("state", 1);
  Frames(1);
  animator->SetTrigger("poke");
  Frames(1);
  EXPECT_FALSE(animator->GetTrigger("poke"));  // consumed
  EXPECT_EQ(Player()->clip(), "poke");
  EXPECT_EQ(Shown(), "mark:1");
  Frames(12);
  EXPECT_EQ(Shown(), "mark:3");  // a one-shot ends on its last frame...
  Frames(6);
  EXPECT_EQ(Player()->clip(), "warp");  // ...then its follower is held, although the rules say "allow"
  Frames(30);
  EXPECT_EQ(Player()->clip(), "warp");
  animator->SetInteger("state", 3);
  Frames(1);
  EXPECT_EQ(Player()->clip(), "place");
  animator->SetInteger("state", 1);
  Frames(1);
  EXPECT_EQ(Player()->clip(), "allow");  // the hold is over once the rules moved on
}

TEST_F(SpriteAnimatorTest, PlayingAStateStartsItsClipOverAndAOnceClipStopsOnItsLastFrame) {
  animator->Play("Flash");
  Frames(1);
  EXPECT_EQ(Shown(), "mark:3");
  Frames(12);
  EXPECT_EQ(Shown(), "mark:1");
  Frames(60);
  EXPECT_EQ(Shown(), "mark");  // held, not looped
  animator->Play("Flash");  // played again while it already shows: from the start
  Frames(1);
  EXPECT_EQ(Shown(), "mark:3");
  EXPECT_FLOAT_EQ(Player()->clipTime(), 0);
}

TEST(SpriteAnimatorParts, DrivesTheChildThatHasASetAndIsAttachedToEveryAnimator) {
  World world;
  SpriteLibrary sprites;
  ASSERT_FALSE(sprites.palette().Parse("r ff0000\n", "palette.txt"));
  ASSERT_FALSE(sprites.AddSprite("sprite towerBody\nframe\nr\nframe\nr\n", "body.txt"));
  ASSERT_FALSE(sprites.AddSprite("sprite towerShadow\nframe\nr\n", "shadow.txt"));
  auto library = std::make_shared<AnimationLibrary>();
  ASSERT_FALSE(library->AddSet(
      "set towerBody\nclip on frames towerBody:0\nclip off frames towerBody:1\nwhen bool off -> off\notherwise -> on\n",
      "towerBody.txt", &sprites));
  AttachSpriteAnimators(world, library);

  // A tower: the Animator on its root, the pictures on its "Shadow" and "Body" children, the shadow first.
  Node* tower = world.CreateNode("tower");
  Node* shadow = world.CreateNode("Shadow", tower);
  shadow->AddComponent<SpriteRenderer>()->sprite = "towerShadow";
  Node* body = world.CreateNode("Body", tower);
  SpriteRenderer* bodyPicture = body->AddComponent<SpriteRenderer>();
  bodyPicture->sprite = "towerBody";
  Animator* animator = tower->AddComponent<Animator>();
  animator->SetBool("off", true);
  for (int i = 0; i < 3; ++i) world.Step(kFrame);
  ASSERT_NE(tower->GetComponent<SpriteAnimator>(), nullptr);
  EXPECT_EQ(bodyPicture->sprite, "towerBody:1");
  EXPECT_EQ(shadow->GetComponent<SpriteRenderer>()->sprite, "towerShadow");
  animator->SetBool("off", false);
  world.Step(kFrame);
  EXPECT_EQ(bodyPicture->sprite, "towerBody");
  EXPECT_EQ(tower->GetComponents<SpriteAnimator>().size(), 1u);  // attached once

  // Naming the set on the Animator picks the child showing it, not the first child.
  Node* named = world.CreateNode("named tower");
  world.CreateNode("Shadow", named)->AddComponent<SpriteRenderer>()->sprite = "towerShadow";
  SpriteRenderer* namedBody = world.CreateNode("Body", named)->AddComponent<SpriteRenderer>();
  namedBody->sprite = "towerBody";
  Animator* namedAnimator = named->AddComponent<Animator>();
  namedAnimator->animationSet = "towerBody";
  namedAnimator->SetBool("off", true);
  for (int i = 0; i < 3; ++i) world.Step(kFrame);
  EXPECT_EQ(namedBody->sprite, "towerBody:1");
}

TEST_F(SpriteAnimatorTest, AnOverriddenClipAndAStartOffsetChangeWhatAnIdleShows) {
  // state 1 plays "allow" (frames 0, 1 at 10 a second); this animator plays "warp" instead, and says so.
  animator->SetInteger("state", 1);
  animator->OverrideClip("allow", "warp");
  Frames(1);
  EXPECT_EQ(Shown(), "mark:2");
  EXPECT_EQ(animator->playingClip(), "warp");
  // Without the override, an offset of a tenth of a second starts the loop on its second frame.
  animator->OverrideClip("allow", "allow");
  animator->SetFloat("offset", 0.1f);
  animator->SetInteger("state", 3);
  Frames(1);
  animator->SetInteger("state", 1);
  Frames(1);
  EXPECT_EQ(animator->playingClip(), "allow");
  EXPECT_EQ(Shown(), "mark:1");
}

}  // namespace
}  // namespace sf
