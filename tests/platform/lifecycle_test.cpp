// Lifecycle order, deferred destroy, handles and scene loads of the engine layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/world.h"

namespace sf {
namespace {

// Pins down when the engine calls a behaviour's hooks and when nodes are created, found, moved and
// destroyed. Most tests attach Recorder behaviours that write to one journal, step the world by
// fixed frames and compare the whole journal, so an extra or missing hook fails as surely as a
// wrong order. The journal is cleared between phases to keep each comparison to the frames in
// question. A frame runs pending Starts, then Updates, then LateUpdates, and ends with the
// deferred work: destroying nodes and switching scenes.
constexpr float kFrame = 1.0f / 60;

// Records every hook it receives into a shared journal as "name:Hook".
struct Recorder : Behaviour {
  std::vector<std::string>* journal;
  std::string tagName;
  // Called after "Update" has been logged, so whatever it causes appears in the journal behind
  // that entry.
  std::function<void(Recorder&)> onUpdate;
  Recorder(std::vector<std::string>* j, std::string n) : journal(j), tagName(std::move(n)) {}
  void Log(const char* hook) { journal->push_back(tagName + ":" + hook); }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void OnDisable() override { Log("OnDisable"); }
  void Start() override { Log("Start"); }
  void Update() override {
    Log("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDestroy() override { Log("OnDestroy"); }
};

using Journal = std::vector<std::string>;

TEST(Lifecycle, HooksRunInFrameOrderAndStartBeforeFirstUpdate) {
  Journal j;  // outlives the world: OnDestroy hooks write to it
  World world;
  Node* a = world.CreateNode("a");
  a->AddComponent<Recorder>(&j, "a");
  // On an active node Awake and OnEnable run inside AddComponent itself, while Start waits for the
  // next step.
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"}));
  j.clear();
  world.Step(kFrame);
  EXPECT_EQ(j, (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, ObjectMadeDuringUpdateStartsNextFrame) {
  Journal j;  // outlives the world: OnDestroy hooks write to it
  World world;
  Node* a = world.CreateNode("a");
  auto* rec = a->AddComponent<Recorder>(&j, "a");
  bool made = false;
  rec->onUpdate = [&](Recorder&) {
    // std::exchange returns the old value, so only the first Update makes "b"; otherwise each
    // later step would add another node.
    if (std::exchange(made, true)) return;
    world.CreateNode("b")->AddComponent<Recorder>(&j, "b");
  };
  j.clear();
  world.Step(kFrame);
  // "b" wakes in the middle of the update phase but gets neither Update nor LateUpdate in this
  // frame, because it has not started yet.
  EXPECT_EQ(j, (Journal{"a:Start", "a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate"}));
  j.clear();
  world.Step(kFrame);
  // b:Start comes before a:Update although "a" is older: pending Starts run ahead of the Updates
  // of the frame.
  EXPECT_EQ(j, (Journal{"b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST(Lifecycle, InactiveNodeDefersAwakeUntilActivated) {
  Journal j;  // outlives the world: OnDestroy hooks write to it
  World world;
  Node* parent = world.CreateNode("p");
  parent->SetActive(false);
  Node* child = world.CreateNode("c", parent);
  child->AddComponent<Recorder>(&j, "c");
  // The child was never switched off itself; an inactive parent is enough to hold back its Awake,
  // and a whole frame passes without a hook.
  world.Step(kFrame);
  EXPECT_TRUE(j.empty());
  parent->SetActive(true);
  EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(j.back(), "c:OnDisable");
}

TEST(Lifecycle, TemplateBatchAwakesAfterWholeSubtreeIsBuilt) {
  Journal j;  // outlives the world: OnDestroy hooks write to it
  World world;
  // The builder logs between its own steps to show that hooks wait until it returns. The root's
  // Awake can therefore already find the child, which a hook run inside AddComponent could not.
  world.templates().Register("thing", [&](World& w, Node& root) {
    root.AddComponent<Recorder>(&j, "root");
    j.push_back("built-root");
    w.CreateNode("child", &root)->AddComponent<Recorder>(&j, "child");
    j.push_back("built-child");
  });
  Node* made = world.Instantiate("thing", nullptr, {1, 2, 0});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->position(), (Vec3{1, 2, 0}));
  EXPECT_EQ(j, (Journal{"built-root", "built-child", "root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
  // An unregistered template name gives null, so callers have to check the result.
  EXPECT_EQ(world.Instantiate("missing", nullptr, {}), nullptr);
}

TEST(Lifecycle, FailingHookIsLoggedAndTheFrameGoesOn) {
  Journal j;
  World world;
  struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("listener broke"); }
  };
  // Created before "good", so its exception is thrown first and the later entries of "good" prove
  // that the frame carried on.
  world.CreateNode("bad")->AddComponent<Thrower>();
  world.CreateNode("good")->AddComponent<Recorder>(&j, "good");
  std::vector<std::string> lines;
  Debug::SetStderr(false);
  // The sink holds a reference to a local and Debug is shared by the whole process, so it is
  // removed, and stderr switched back on, before the checks that may leave the test early.
  const int sink = Debug::AddSink([&](LogLevel, const std::string& l) { lines.push_back(l); });
  world.Step(kFrame);
  Debug::RemoveSink(sink);
  Debug::SetStderr(true);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("listener broke"), std::string::npos);
  EXPECT_EQ(j.back(), "good:LateUpdate");
}

TEST(Destroy, IsDeferredToFrameEndAndTakesSubtreeChildrenFirst) {
  Journal j;  // outlives the world: OnDestroy hooks write to it
  World world;
  Node* a = world.CreateNode("a");
  a->AddComponent<Recorder>(&j, "a");
  Node* b = world.CreateNode("b", a);
  b->AddComponent<Recorder>(&j, "b");
  world.Step(kFrame);
  j.clear();
  Ref<Node> refA(a), refB(b);
  world.Destroy(a);
  world.Destroy(a);  // twice is once
  EXPECT_TRUE(refA);  // still there until the frame ends
  world.Step(kFrame);
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
  // Nodes marked for destruction still get the Update and LateUpdate of the frame. The teardown
  // then finishes the child, OnDisable before OnDestroy, before it touches the parent.
  const Journal expected{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate",
                         "b:OnDisable", "b:OnDestroy", "a:OnDisable", "a:OnDestroy"};
  EXPECT_EQ(j, expected);
  EXPECT_TRUE(world.roots().empty());
}

TEST(Destroy, DelayedDestroyWaitsItsTime) {
  World world;
  Node* a = world.CreateNode("a");
  Ref<Node> ref(a);
  world.Destroy(a, 0.5f);
  // 29 frames are 29/60 = 0.483 s, short of the delay; the 30th reaches 0.5 s and the node goes at
  // the end of that same step.
  for (int i = 0; i < 29; ++i) world.Step(kFrame);
  EXPECT_TRUE(ref);
  world.Step(kFrame);
  EXPECT_FALSE(ref);
}

TEST(Handles, StaleIdNeverReachesNewObjectInReusedSlot) {
  World world;
  Node* a = world.CreateNode("a");
  Ref<Node> old(a);
  world.DestroyImmediate(a);
  EXPECT_FALSE(old);
  world.Step(kFrame);  // frees the slot
  Node* b = world.CreateNode("b");
  // Makes sure the slot really was reused, without which the next check would prove little. The
  // index is the same and the old handle still stays empty, so an id must hold more than its
  // index.
  EXPECT_EQ(b->id().index, old.id().index);
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<Node>(b));
}

TEST(Lookup, FindByTagTypeAndNameSeesOnlyActiveObjectsUnlessAsked) {
  Journal j;  // outlives the world: OnDestroy hooks write to it
  World world;
  Node* root = world.CreateNode("root");
  Node* tile = world.CreateNode("tile", root);
  tile->SetTag("Tile");
  Node* hidden = world.CreateNode("hidden", root);
  hidden->SetTag("Tile");
  hidden->AddComponent<Recorder>(&j, "h");
  // Switched off only after the component was added, so the recorder exists and has woken; the
  // searches below pass over it because of the node's state alone.
  hidden->SetActive(false);
  EXPECT_EQ(world.FindWithTag("Tile"), tile);
  EXPECT_EQ(world.FindNodesWithTag("Tile").size(), 1u);
  EXPECT_EQ(world.Find("hidden"), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
  EXPECT_EQ(root->Find("tile"), tile);
  // The search starts at the node itself, not at its parent, and also works from an inactive node.
  EXPECT_EQ(hidden->GetComponentInParent<Recorder>(), hidden->GetComponent<Recorder>());
}

TEST(Transform, ReparentingKeepsWorldPosition) {
  World world;
  Node* p = world.CreateNode("p");
  p->SetLocalPosition({1, 1, 0});
  p->SetLocalScale({2, 2, 1});
  Node* c = world.CreateNode("c");
  c->SetPosition({3, 5, 0});
  c->SetParent(p);
  EXPECT_EQ(c->position(), (Vec3{3, 5, 0}));
  // The parent sits at (1, 1) with scale 2, so world (3, 5) becomes ((3 - 1) / 2, (5 - 1) / 2) =
  // (1, 2).
  EXPECT_EQ(c->localPosition(), (Vec3{1, 2, 0}));
  // Passing false keeps the local values and not the world place, so without a parent the local
  // (1, 2) becomes the world position.
  c->SetParent(nullptr, false);
  EXPECT_EQ(c->position(), (Vec3{1, 2, 0}));
}

TEST(Scenes, LoadOrderIsDestroyOldMakeNewCallbacksThenStart) {
  Journal j;  // outlives the world: OnDestroy hooks write to it
  World world;
  world.scenes().Register("one", [&](World& w) { w.CreateNode("n1")->AddComponent<Recorder>(&j, "one"); });
  world.scenes().Register("two", [&](World& w) { w.CreateNode("n2")->AddComponent<Recorder>(&j, "two"); });
  Node* keep = world.CreateNode("keep");
  keep->AddComponent<Recorder>(&j, "keep");
  world.DontDestroyOnLoad(keep);
  world.scenes().AddLoadedCallback([&](const std::string& name) { j.push_back("loaded:" + name); });
  world.scenes().LoadScene("one");
  world.Step(kFrame);
  j.clear();
  // The call only asks for the change. Scene "one" still runs a full frame, including its first
  // Start, and is replaced at the end of the step; the kept node gets no teardown hooks.
  world.scenes().LoadScene("two");
  world.Step(kFrame);
  // Updates run in creation order: the kept object was made before scene "one".
  const Journal expected{"one:Start", "keep:Update", "one:Update", "keep:LateUpdate", "one:LateUpdate",
                         "one:OnDisable", "one:OnDestroy", "two:Awake", "two:OnEnable", "loaded:two"};
  EXPECT_EQ(j, expected);
  j.clear();
  world.Step(kFrame);
  EXPECT_EQ(j.front(), "two:Start");
  EXPECT_EQ(world.scenes().activeSceneName(), "two");
  // An unknown scene name gives null.
  EXPECT_EQ(world.scenes().LoadScene("nope"), nullptr);
}

TEST(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  World world;
  world.scenes().Register("a", [](World& w) { w.CreateNode("made"); });
  auto load = world.scenes().LoadSceneAsync("a");
  // Set before the first step, so the load has no chance to finish. It then waits at 0.9 however
  // many frames pass.
  load->allowSceneActivation = false;
  for (int i = 0; i < 20; ++i) world.Step(kFrame);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(world.Find("made"), nullptr);
  load->allowSceneActivation = true;
  // Once allowed, a single step both builds the scene and marks the load as done.
  world.Step(kFrame);
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_NE(world.Find("made"), nullptr);
}

}  // namespace
}  // namespace sf
