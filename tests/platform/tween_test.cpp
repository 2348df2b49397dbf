/*
 * Checks tweens and sequences by stepping a bare world in fixed frames and comparing node
 * positions, colours and callback frames with values worked out by hand. The fixture owns the
 * world, a node to move and a log that its marker callbacks append to; each test makes tweens,
 * steps some frames and then looks at the result. Nothing moves between steps except through calls
 * such as Goto, Complete and Kill, which act at once. Expected frames are written relative to the
 * frame count noted when the tween was made, so they do not depend on where the world's count
 * stands.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/node.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {
namespace {

// Durations in these tests turn into whole frames at this step: 0.1 s is 6 frames, 0.25 s is 15
// and 0.5 s is 30. The expected frame numbers rest on that, so changing the step means working
// them all out again.
constexpr float kFrame = 1.0f / 60;

// Runs a function once from a frame phase, to make tweens at different points of a frame.
struct PhaseHook : Behaviour {
  // Functions waiting for the next Update or LateUpdate. Each is emptied when its phase runs it;
  // an empty one is skipped.
  std::function<void()> update, late;
  void Update() override { RunOnce(update); }
  void LateUpdate() override { RunOnce(late); }
  // Takes the function out and clears the slot before the call, so the function may store a new
  // one in the same slot without having it wiped afterwards. The explicit null is needed because a
  // moved-from std::function is left in an unspecified state.
  static void RunOnce(std::function<void()>& fn) {
    if (!fn) return;
    auto f = std::move(fn);
    fn = nullptr;
    f();
  }
};

// GoogleTest builds a new fixture for each test, so the world, node and log start afresh every
// time. The world must stay declared before the tweens reference and the node, which are
// initialised from it in declaration order.
class TweenTest : public ::testing::Test {
 protected:
  World world;
  Tweens& tw = world.tweens();
  Node* node = world.CreateNode("node");

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
  }
  uint64_t Frame() const { return world.frameCount(); }
  float X() const { return node->localPosition().x; }

  // A log of named events and the frames they happened in.
  std::vector<std::pair<std::string, uint64_t>> events;
  // The callback keeps its own copy of the name but reads the frame count when it runs, so an
  // entry shows when the event happened and not when the callback was made.
  std::function<void()> Mark(std::string name) {
    return [this, name] { events.emplace_back(name, world.frameCount()); };
  }
  // The getter and setter hold the variable by reference, so it has to outlive any tween that
  // still uses them.
  std::function<float()> Get(float& v) { return [&v] { return v; }; }
  std::function<void(float)> Set(float& v) { return [&v](float x) { v = x; }; }
};

// A tween of 0.5 s must end 30 frames after the frame it was made in, whether that frame's tween
// update was still to come, under way or already over. Each phase gets a world of its own, so
// nothing carries over.
TEST_F(TweenTest, CompletesOnTheFrameWhateverPhaseMadeIt) {
  enum class Phase { BetweenFrames, Update, LateUpdate, TweenCallback };
  for (Phase phase : {Phase::BetweenFrames, Phase::Update, Phase::LateUpdate, Phase::TweenCallback}) {
    SCOPED_TRACE(static_cast<int>(phase));
    World w;
    Node* n = w.CreateNode("n");
    auto* hook = n->AddComponent<PhaseHook>();
    uint64_t made = 0, done = 0;
    float atHalf = -1;
    // Notes the frame at the moment the tween is really made, which for the hooks and the callback
    // is inside a later step.
    auto make = [&] {
      made = w.frameCount();
      w.tweens().LocalMoveX(n, 1, 0.5f).OnComplete([&] { done = w.frameCount(); });
    };
    // One step first, so that the frame count stored in made can be told from 0, which means not
    // made yet.
    w.Step(kFrame);
    switch (phase) {
      case Phase::BetweenFrames: make(); break;
      case Phase::Update: hook->update = make; break;
      case Phase::LateUpdate: hook->late = make; break;
      // A throwaway tween of 0.1 s whose completion makes the real one, so the new tween is added
      // while the tweens are being updated.
      case Phase::TweenCallback: w.tweens().To([] { return 0.0f; }, [](float) {}, 1, 0.1f).OnComplete(make); break;
    }
    // Stops at completion, or after 100 frames so that a tween that never ends fails the checks
    // below instead of hanging. Position is sampled 15 frames after the tween was made, half of
    // its 30.
    for (int i = 0; i < 100 && done == 0; ++i) {
      w.Step(kFrame);
      if (made && w.frameCount() == made + 15) atHalf = n->localPosition().x;
    }
    ASSERT_NE(made, 0u);
    EXPECT_EQ(done, made + 30);
    EXPECT_NEAR(atHalf, 0.75f, 1e-4f);  // out-quad, the default ease, at half time
    // Compared exactly: the last frame has to land on the end value itself, without a rounding
    // error from the ease.
    EXPECT_EQ(n->localPosition().x, 1);
  }
}

// The delay takes frames 1 to 15 and the move frames 16 to 30. OnStart belongs to the end of the
// delay, and the start value is read then, not when the tween is made.
TEST_F(TweenTest, DelayWaitsThenTakesTheStartValueWhenItStarts) {
  const uint64_t made = Frame();
  uint64_t started = 0, done = 0;
  float xAtStart = -1;
  tw.LocalMoveX(node, 2, 0.25f).SetDelay(0.25f).SetEase(Ease::Linear).OnStart([&] {
      started = Frame();
      xAtStart = X();
    }).OnComplete([&] { done = Frame(); });
  Step(10);
  node->SetLocalPosition({1, 0, 0});  // moved during the delay: the tween starts from here
  Step(11);
  EXPECT_EQ(started, made + 15);
  EXPECT_EQ(xAtStart, 1);
  EXPECT_NEAR(X(), 1.4f, 1e-4f);  // 6 of 15 frames of the way from 1 to 2
  Step(9);
  EXPECT_EQ(done, made + 30);
  EXPECT_EQ(X(), 2);
}

// Each loop lasts 12 frames, so frame 15 is a quarter into the second loop. From there Restart
// gives 0.25, Yoyo runs back to 0.75, and Incremental adds the distance already covered to give
// 1.25. Yoyo ends at 0 after an even number of loops and at 1 after an odd one.
TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
  struct Case {
    LoopType type;
    int loops;
    float atOneAndAQuarter, atEnd;
  };
  const Case cases[] = {
      {LoopType::Restart, 2, 0.25f, 1},
      {LoopType::Yoyo, 2, 0.75f, 0},
      {LoopType::Yoyo, 3, 0.75f, 1},
      {LoopType::Incremental, 2, 1.25f, 2},
  };
  for (const Case& c : cases) {
    // Type and loop count together make the label, since Yoyo appears twice.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    node->SetLocalPosition({});
    int completions = 0;
    const uint64_t made = Frame();
    Tween t = tw.LocalMoveX(node, 1, 0.2f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
      ++completions;
    });
    Step(15);  // 1.25 loops of 12 frames
    EXPECT_NEAR(X(), c.atOneAndAQuarter, 1e-4f);
    while (t.IsActive() && Frame() < made + 200) Step();
    // Two loops end on frame 24 and three on frame 36. The limit of 200 frames above keeps a tween
    // that never ends from hanging the test.
    EXPECT_EQ(Frame(), made + 12u * static_cast<uint64_t>(c.loops));
    EXPECT_EQ(X(), c.atEnd);
    EXPECT_EQ(completions, 1);
  }
}

// A loop count of -1 never runs out. After 66 frames eleven loops of 6 are over and the twelfth
// runs backwards; Complete still has to land on the end value 1, not on the 0 that this loop was
// heading for.
TEST_F(TweenTest, EndlessLoopsRunUntilCompleted) {
  int completions = 0;
  Tween t = tw.LocalMoveX(node, 1, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  Step(6 * 11 + 3);  // inside a backward loop
  EXPECT_TRUE(t.IsPlaying());
  t.Complete();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(X(), 1);
  EXPECT_EQ(completions, 1);
}

// The child's parent stands at x = 10, so a world x of 12 is a local x of 2. The relative move
// adds (1, 2, 0) to the start (1, 1, 0) and ends at (2, 3, 0). Rotation is expected back as -25,
// not as 335.
TEST_F(TweenTest, RelativeValuesAndAxesThatCompose) {
  Node* parent = world.CreateNode("parent");
  parent->SetPosition({10, 0, 0});
  Node* child = world.CreateNode("child", parent);
  node->SetLocalPosition({1, 1, 0});
  tw.MoveX(child, 12, 0.1f);  // world x and world y at once: each writes its own axis
  tw.MoveY(child, 3, 0.1f);
  tw.LocalMove(node, {1, 2, 0}, 0.1f).SetRelative();
  tw.ScaleY(node, 3, 0.1f);
  tw.LocalRotate(node, {0, 0, -25}, 0.1f);
  Step(6);
  EXPECT_EQ(child->position(), Vec3(12, 3, 0));
  EXPECT_EQ(child->localPosition(), Vec3(2, 3, 0));
  EXPECT_EQ(node->localPosition(), Vec3(2, 3, 0));
  EXPECT_EQ(node->localScale(), Vec3(1, 3, 1));
  EXPECT_EQ(node->localRotation(), Vec3(0, 0, -25));
  EXPECT_EQ(tw.ActiveCount(), 0);
}

TEST_F(TweenTest, FadesAndColoursOfEveryRenderer) {
  auto* sprite = node->AddComponent<SpriteRenderer>();
  auto* image = world.CreateNode("image")->AddComponent<Image>();
  auto* text = world.CreateNode("text")->AddComponent<Text>();
  tw.Fade(sprite, 0.25f, 0.1f);
  // Waits until the colour tween on the same image is over, because both write alpha: after 6
  // frames the image is opaque red, after 12 it is transparent red.
  tw.Fade(image, 0, 0.1f).SetDelay(0.1f);
  tw.ColorTo(image, Color(1, 0, 0, 1), 0.1f);
  // The relative fade is made in the completion callback on frame 6, starts from the alpha of 0.5
  // that the colour tween left, and reaches 0.75 on frame 12.
  tw.ColorTo(text, Color(0, 1, 0, 0.5f), 0.1f).OnComplete([&] { tw.Fade(text, 0.25f, 0.1f).SetRelative(); });
  Step(6);
  EXPECT_EQ(sprite->color, Color(1, 1, 1, 0.25f));
  EXPECT_EQ(image->color, Color(1, 0, 0, 1));
  Step(6);
  EXPECT_EQ(image->color, Color(1, 0, 0, 0));
  EXPECT_EQ(text->color, Color(0, 1, 0, 0.75f));
}

TEST_F(TweenTest, SequenceLaysOutItsPartsAndRunsCallbacksOnTheirFrame) {
  Node* a = node;
  const uint64_t made = Frame();
  Sequence s = tw.Sequence();
  // Before the two prepends the first move runs from 0 to 0.2 s, the gap lasts to 0.3 and the
  // second move ends at 0.5. Prepending 0.1 and then 0.05 shifts all of it, inserted parts too, by
  // 0.15. So the callback at 0.3 runs at 0.45 s, frame 27, the one inserted at 0.45 runs at 0.6 s,
  // frame 36, and the end is at 0.65 s, frame 39.
  s.Append(tw.LocalMoveX(a, 1, 0.2f).SetEase(Ease::Linear).OnStart(Mark("a start")).OnComplete(Mark("a done")))
      .Join(tw.LocalMoveY(a, 1, 0.1f).OnComplete(Mark("join done")))
      .AppendInterval(0.1f)
      .AppendCallback(Mark("callback"))
      .Append(tw.LocalMoveX(a, 3, 0.2f).SetEase(Ease::Linear))  // from 1, where the first move left it
      .Insert(0.1f, tw.Scale(a, 2, 0.1f).OnStart(Mark("insert start")))
      .InsertCallback(0.45f, Mark("inserted callback"))
      .Prepend(tw.LocalMoveZ(a, 5, 0.1f).OnComplete(Mark("prepend done")))
      .PrependInterval(0.05f);
  s.OnStart(Mark("start")).OnComplete(Mark("done"));
  EXPECT_NEAR(s.Duration(), 0.65f, 1e-6f);
  Step();
  s.AppendInterval(1);  // a playing sequence takes no more parts
  EXPECT_NEAR(s.Duration(), 0.65f, 1e-6f);
  Step(32);
  // Frame 33 is 0.55 s, and the second move spans 0.45 to 0.65 s from 1 to 3.
  EXPECT_NEAR(X(), 2, 1e-4f);  // halfway through the second move
  Step(20);
  const std::vector<std::pair<std::string, uint64_t>> expected = {
      {"start", made + 1},          {"prepend done", made + 9}, {"a start", made + 9},
      {"join done", made + 15},     {"insert start", made + 15}, {"a done", made + 21},
      {"callback", made + 27},      {"inserted callback", made + 36}, {"done", made + 39},
  };
  // Order within a frame counts as well: on frame 9 the prepended move completes before the next
  // one starts.
  EXPECT_EQ(events, expected);
  EXPECT_EQ(a->localPosition(), Vec3(3, 1, 5));
}

// A single step of a whole second jumps over the entire sequence. The callbacks must still run in
// timeline order, with the two at 0.2 s in the order they were inserted, and the second step must
// not run them again.
TEST_F(TweenTest, CallbacksRunOnceWhenOneFramePassesSeveral) {
  Sequence s = tw.Sequence();
  s.InsertCallback(0.1f, Mark("a")).InsertCallback(0.2f, Mark("b")).InsertCallback(0.2f, Mark("c"));
  s.Append(tw.LocalMoveX(node, 1, 0.3f).OnComplete(Mark("move done"))).AppendCallback(Mark("end"));
  s.OnComplete(Mark("done"));
  world.Step(1.0f);
  world.Step(1.0f);
  std::vector<std::string> names;
  for (auto& e : events) names.push_back(e.first);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "move done", "end", "done"}));
  EXPECT_EQ(X(), 1);
}

// The delay takes 6 frames and is waited out once, while each of the three loops takes 6, so the
// end comes on frame 6 + 18 = 24. The nested sequence is shorter than the move beside it and does
// not lengthen the loop.
TEST_F(TweenTest, SequenceDelayLoopsAndYoyo) {
  int atZero = 0, starts = 0, completions = 0, moves = 0, inner = 0;
  const uint64_t made = Frame();
  Sequence nested = tw.Sequence();
  nested.InsertCallback(0.02f, [&] { ++inner; }).AppendInterval(0.05f);
  Sequence s = tw.Sequence();
  s.InsertCallback(0, [&] { ++atZero; }).Append(tw.LocalMoveX(node, 1, 0.1f).OnComplete([&] { ++moves; }));
  s.Insert(0, nested);
  s.SetDelay(0.1f).SetLoops(3).OnStart([&] { ++starts; }).OnComplete([&] { ++completions; });
  Step(6 + 6 + 3);
  EXPECT_NEAR(X(), 0.75f, 1e-4f);  // the second loop replays the move from its start
  while (s.IsActive() && Frame() < made + 100) Step();
  EXPECT_EQ(Frame(), made + 24);
  EXPECT_EQ(atZero, 3);  // every loop replays its parts and their callbacks
  EXPECT_EQ(moves, 3);
  EXPECT_EQ(inner, 3);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completions, 1);

  // Played twice, the second time backwards: up to 1 and back to 0.
  float mix = 0;
  Sequence flash = tw.Sequence();
  flash.Append(tw.To(Get(mix), Set(mix), 1, 0.1f)).SetLoops(2, LoopType::Yoyo);
  Step(6);
  EXPECT_EQ(mix, 1);
  Step(3);
  // Halfway through the backward loop the value is the default out-quad ease at half time, 0.75,
  // the same as on the way up.
  EXPECT_NEAR(mix, 0.75f, 1e-4f);
  Step(3);
  EXPECT_EQ(mix, 0);
  EXPECT_FALSE(flash.IsActive());
}

// Moves of 21 frames alternate with nested sequences of 15, giving the boundaries 21, 36, 57 and
// 72. A sequence without parts still waits for its delay of 30 frames and then completes.
TEST_F(TweenTest, NestedSequencesAndEmptyOnes) {
  const uint64_t made = Frame();
  Sequence move = tw.Sequence();
  for (int step = 0; step < 2; ++step) {
    Sequence bite = tw.Sequence();
    bite.AppendInterval(0.25f).OnStart(Mark("bite " + std::to_string(step))).OnComplete(Mark("bite end"));
    move.Append(tw.LocalMoveX(node, static_cast<float>(step + 1), 0.35f).SetEase(Ease::InCubic)).Append(bite);
  }
  move.OnComplete(Mark("moved"));
  tw.Sequence().SetDelay(0.5f).OnComplete(Mark("empty"));
  Step(80);
  const std::vector<std::pair<std::string, uint64_t>> expected = {
      {"bite 0", made + 21}, {"empty", made + 30}, {"bite end", made + 36},
      {"bite 1", made + 57}, {"bite end", made + 72}, {"moved", made + 72},
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(X(), 2);
}

// Every way of killing is tried with and without completing. Killing alone leaves the node where
// it was and skips OnComplete; killing with completion jumps to the end value and runs it. OnKill
// runs once in both cases.
TEST_F(TweenTest, KillsNeverCompleteUnlessAsked) {
  struct Case {
    const char* name;
    std::function<void(Tweens&, Tween&, Node*, bool)> kill;
    bool killsOther;
  };
  // The calls by id and by target must report one tween killed, which shows that the other node's
  // tween was left alone; killing all reports both.
  const Case cases[] = {
      {"handle", [](Tweens&, Tween& t, Node*, bool c) { t.Kill(c); }, false},
      {"id", [](Tweens& tw, Tween&, Node*, bool c) { EXPECT_EQ(tw.Kill("slide", c), 1); }, false},
      {"target", [](Tweens& tw, Tween&, Node* n, bool c) { EXPECT_EQ(tw.Kill(n->id(), c), 1); }, false},
      {"all", [](Tweens& tw, Tween&, Node*, bool c) { EXPECT_EQ(tw.KillAll(c), 2); }, true},
  };
  Node* other = world.CreateNode("other");
  for (const Case& c : cases)
    for (bool complete : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (complete ? " complete" : ""));
      node->SetLocalPosition({});
      other->SetLocalPosition({});
      int completions = 0, kills = 0, otherCompletions = 0;
      Tween t = tw.LocalMoveX(node, 1, 0.5f).SetId("slide").OnComplete([&] { ++completions; }).OnKill([&] {
        ++kills;
      });
      tw.LocalMoveX(other, 1, 0.5f).SetId("other").OnComplete([&] { ++otherCompletions; });
      Step(5);
      const float before = X();
      c.kill(tw, t, node, complete);
      EXPECT_FALSE(t.IsActive());
      // Together with the 5 frames before the kill this passes the 30 that the tweens last, so the
      // other tween finishes by itself if it was not killed.
      Step(40);
      EXPECT_EQ(completions, complete ? 1 : 0);
      EXPECT_EQ(kills, 1);
      EXPECT_EQ(X(), complete ? 1 : before);
      // The other tween misses its completion only when everything was killed without completing.
      EXPECT_EQ(otherCompletions, c.killsOther && !complete ? 0 : 1);
    }
}

// Three frames in, neither the move's end at 0.2 s nor the callback at 0.3 s has been reached.
// Killing with completion runs both in timeline order and then the sequence's own OnComplete;
// killing without it runs none of them, even 30 frames later.
TEST_F(TweenTest, CompletingASequenceRunsWhatItSkips) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    events.clear();
    Sequence s = tw.Sequence();
    s.Append(tw.LocalMoveX(node, 1, 0.2f).OnComplete(Mark("move done"))).InsertCallback(0.3f, Mark("late"));
    s.SetId("box").OnComplete(Mark("done"));
    Step(3);
    tw.Kill("box", complete);
    Step(30);
    std::vector<std::string> names;
    for (auto& e : events) names.push_back(e.first);
    const std::vector<std::string> expected = {"move done", "late", "done"};
    EXPECT_EQ(names, complete ? expected : std::vector<std::string>());
  }
}

TEST_F(TweenTest, CallbacksMayKillMakeAndCompleteTweens) {
  // A tween that kills itself from its update, a sequence that kills everything and starts afresh, and one that
  // completes itself from a callback: no callback runs twice and nothing is used after it ended (ASan watches).
  int updates = 0, selfKills = 0, fresh = 0, selfCompleted = 0, late = 0;
  Tween self = tw.LocalMoveY(node, 1, 1);
  self.OnUpdate([&] {
    if (++updates == 3) self.Kill();
  }).OnKill([&] { ++selfKills; });

  Node* other = world.CreateNode("other");
  Sequence killer = tw.Sequence();
  // Runs on frame 6 and ends every tween alive then, the running sequence included. The move made
  // right after KillAll must survive it, while the next callback, due at the same moment, must not
  // run.
  killer.AppendInterval(0.1f).AppendCallback([&] {
    tw.KillAll();
    tw.LocalMoveX(other, 1, 0.1f).OnComplete([&] { ++fresh; });
  });
  killer.AppendCallback([&] { ADD_FAILURE() << "ran after KillAll"; }).OnComplete([&] { ADD_FAILURE(); });

  // Completes itself at 0.05 s, before the KillAll at 0.1 s. That has to run the callback at 0.5 s
  // and bring the move to z = 2 in one go. The handle is captured by reference and lives until the
  // test returns, longer than the stepping.
  Sequence completer = tw.Sequence();
  completer.InsertCallback(0.05f, [&] { completer.Complete(); })
      .InsertCallback(0.5f, [&] { ++late; })
      .Append(tw.LocalMoveZ(node, 2, 1).OnUpdate([] {}))
      .OnComplete([&] { ++selfCompleted; });
  Step(30);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(selfKills, 1);
  EXPECT_EQ(late, 1);
  EXPECT_EQ(selfCompleted, 1);
  EXPECT_EQ(node->localPosition().z, 2);
  EXPECT_EQ(fresh, 1);
  EXPECT_EQ(other->localPosition().x, 1);
  EXPECT_EQ(tw.ActiveCount(), 0);
}

// When a target is destroyed its tweens disappear without OnComplete or OnKill, unlike an explicit
// kill, since such callbacks might use what is gone. The same counter serves all the callbacks, so
// a single stray call shows.
TEST_F(TweenTest, LostTargetsEndQuietly) {
  int callbacks = 0;
  auto count = [&] { ++callbacks; };
  Node* doomed = world.CreateNode("doomed");
  auto* sprite = world.CreateNode("sprite")->AddComponent<SpriteRenderer>();
  float value = 0;
  int setsAfterLoss = 0;
  bool lost = false;
  tw.LocalMoveX(doomed, 1, 0.5f).OnComplete(count).OnKill(count);
  tw.Fade(sprite, 0, 0.5f).OnComplete(count).OnKill(count);
  // A plain value tween knows no node, so the id passed last ties it to the doomed one.
  tw.To(Get(value), [&](float v) {
      value = v;
      if (lost) ++setsAfterLoss;
    }, 1, 0.5f, doomed->id()).OnComplete(count);
  Sequence s = tw.Sequence();
  s.Append(tw.LocalMoveY(doomed, 1, 0.2f)).AppendCallback(count).OnComplete(count).OnKill(count);
  tw.LocalMoveX(node, 1, 0.5f).SetTarget(doomed->id()).OnComplete(count);  // an explicit target counts too
  Step(5);
  EXPECT_TRUE(tw.IsTweening(doomed->id()));
  world.Destroy(doomed);  // gone at the end of this frame
  world.DestroyImmediate(sprite);
  Step();
  // Set only after the step in which the node goes, because the setter may still be called during
  // that frame.
  lost = true;
  Step(40);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(setsAfterLoss, 0);
  EXPECT_EQ(tw.ActiveCount(), 0);
}

// The starting pose is deliberately neither zero nor one, so an effect that returned to a default
// pose, or kept a small drift, would fail the exact comparison at the end.
TEST_F(TweenTest, PunchesAndShakesComeBackToTheStart) {
  struct Case {
    const char* name;
    std::function<Tween(Tweens&, Node*)> make;
    std::function<Vec3(const Node*)> read;
    // For the scale punch this is the length of (0.2, 0.2, 0), about 0.283.
    float reach;  // the largest distance from the start it may swing
    Vec3 punch;   // a punch swings to both sides of the start along it
  };
  const Case cases[] = {
      {"punch position", [](Tweens& tw, Node* n) { return tw.PunchPosition(n, {0.5f, 0, 0}, 0.5f); },
       [](const Node* n) { return n->localPosition(); }, 0.5f, {1, 0, 0}},
      {"punch rotation", [](Tweens& tw, Node* n) { return tw.PunchRotation(n, {0, 0, 13}, 1, 4, 0.5f); },
       [](const Node* n) { return n->localRotation(); }, 13, {0, 0, 1}},
      {"punch scale", [](Tweens& tw, Node* n) { return tw.PunchScale(n, {0.2f, 0.2f, 0}, 0.35f); },
       [](const Node* n) { return n->localScale(); }, 0.2f * 1.4143f, {1, 1, 0}},
      {"shake", [](Tweens& tw, Node* n) { return tw.ShakePosition(n, 0.3f, 0.1f, 50, 90); },
       [](const Node* n) { return n->localPosition(); }, 0.1f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    node->SetLocalPosition({1.25f, -0.5f, 0.3f});
    node->SetLocalRotation({0, 0, 7.5f});
    node->SetLocalScale({1.1f, 0.9f, 1});
    const Vec3 start = c.read(node);
    Tween t = c.make(tw, node);
    float farthest = 0, ahead = 0, behind = 0;
    // At most 120 frames, 2 s, twice as long as the longest case.
    for (int i = 0; i < 120 && t.IsActive(); ++i) {
      Step();
      const Vec3 d = c.read(node) - start;
      farthest = std::max(farthest, d.Length());
      // The projection of the offset on the punch direction; its sign tells the side of the start.
      // Its length does not matter, so the direction need not be normalised. The shake has no
      // direction and skips the two-sided check.
      const float along = d.x * c.punch.x + d.y * c.punch.y + d.z * c.punch.z;
      ahead = std::max(ahead, along);
      behind = std::min(behind, along);
    }
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(c.read(node), start);
    EXPECT_GT(farthest, c.reach * 0.3f);
    EXPECT_LE(farthest, c.reach + 1e-4f);
    if (c.punch.Length() > 0) {
      EXPECT_GT(ahead, 0);
      EXPECT_LT(behind, 0);
    }
  }
}

// Shakes draw on the world's own random generator, so equal seeds must give identical positions in
// all 18 frames of the 0.3 s shake and different seeds a different path. The seed is set before
// the shake is made.
TEST_F(TweenTest, ShakesReplayFromTheSeed) {
  const auto path = [](uint64_t seed) {
    World w;
    w.random().Seed(seed);
    Node* n = w.CreateNode("n");
    w.tweens().ShakePosition(n, 0.3f, 0.2f, 50, 90);
    std::vector<Vec3> out;
    for (int i = 0; i < 18; ++i) {
      w.Step(kFrame);
      out.push_back(n->localPosition());
    }
    return out;
  };
  EXPECT_EQ(path(7), path(7));
  EXPECT_NE(path(7), path(8));
}

// Goto moves the node at once, without a step. It leaves the tween paused unless the second
// argument is true: from 0.1 s, 6 playing frames lead to 0.2 s of 0.5, which is x = 0.4.
TEST_F(TweenTest, GotoSeeksBothWaysAndPauses) {
  int completions = 0;
  Tween t = tw.LocalMoveX(node, 1, 0.5f).SetEase(Ease::Linear);
  t.Goto(0.25f);
  EXPECT_NEAR(X(), 0.5f, 1e-6f);
  Step(10);
  EXPECT_NEAR(X(), 0.5f, 1e-6f);  // paused by the seek
  t.Goto(0.1f, true);
  EXPECT_NEAR(X(), 0.2f, 1e-6f);
  Step(6);
  EXPECT_NEAR(X(), 0.4f, 1e-4f);

  Node* box = world.CreateNode("box");
  Sequence s = tw.Sequence();
  s.Append(tw.LocalMoveX(box, 1, 0.2f).SetEase(Ease::Linear))
      .Append(tw.LocalMoveX(box, 3, 0.2f).SetEase(Ease::Linear))
      .OnComplete([&] { ++completions; });
  // Lands 0.1 s into the second move. The result 2 is halfway from 1 to 3, so the seek must have
  // brought the first move to its end before the second took its start value.
  s.Goto(0.3f);
  EXPECT_NEAR(box->localPosition().x, 2, 1e-5f);
  s.Goto(0.1f);  // back into the first move; the second one is undone
  EXPECT_NEAR(box->localPosition().x, 0.5f, 1e-5f);
  // Beyond the 0.4 s that the sequence lasts, so it stops at the end, completes and is no longer
  // active.
  s.Goto(1);
  EXPECT_EQ(box->localPosition().x, 3);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(s.IsActive());
}

// At half speed 0.5 s of world time takes 60 frames; the unscaled tween ignores that and needs 30.
TEST_F(TweenTest, TimeScaleAndUnscaledTweens) {
  world.timeScale = 0.5f;
  const uint64_t made = Frame();
  uint64_t scaled = 0, unscaled = 0;
  tw.LocalMoveX(node, 1, 0.5f).OnComplete([&] { scaled = Frame(); });
  tw.LocalMoveY(node, 1, 0.5f).SetUnscaled().OnComplete([&] { unscaled = Frame(); });
  Step(70);
  EXPECT_EQ(scaled, made + 60);
  EXPECT_EQ(unscaled, made + 30);
}

// Parts belong to their sequence, so asking for the target of a part finds nothing.
TEST_F(TweenTest, CountsAndTargets) {
  Node* inner = world.CreateNode("inner");
  Sequence s = tw.Sequence();
  s.Append(tw.LocalMoveX(inner, 1, 0.1f)).Append(tw.LocalMoveY(inner, 1, 0.1f));
  Tween t = tw.Scale(node, 2, 0.1f).SetTarget(node->id());
  Step();
  EXPECT_EQ(tw.ActiveCount(), 2);  // the sequence counts once, its parts not at all
  EXPECT_TRUE(tw.IsTweening(node->id()));
  EXPECT_FALSE(tw.IsTweening(inner->id()));
  // A paused tween keeps its place and still counts as tweening its target. After one frame of six
  // it stands still for 10 frames, then needs 5 more; by then the sequence of 12 frames is over
  // too.
  t.Pause();
  Step(10);
  EXPECT_TRUE(tw.IsTweening(node->id()));
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Step(10);
  EXPECT_EQ(tw.ActiveCount(), 0);
  EXPECT_FALSE(tw.IsTweening(node->id()));
}

}  // namespace
}  // namespace sf
