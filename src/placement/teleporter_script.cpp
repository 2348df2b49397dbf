/*
 * Puts the object on a random path point with a random idle state, then after up to 0.75 s sends
 * it round the points in an endless loop. Start needs both a path and an animator; lacking either,
 * it logs an error and the object stays where it is. Wander builds the timeline that OnDestroy
 * kills.
 */
#include "placement/teleporter_script.h"

#include "platform/animator.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/random.h"
#include "platform/world.h"

namespace sf {

namespace {
constexpr float kLongestWait = 0.75f;
constexpr float kShortestLeg = 18, kLongestLeg = 36;
constexpr int kGlows = 3;

Vec3 At(Vec2 p) { return {p.x, p.y, 0}; }
}  // namespace

void TeleporterScript::Start() {
  if (!animator) animator = GetComponent<Animator>();
  if (path.empty()) {
    Debug::LogError("Missing path!");
    return;
  }
  Animator* a = animator.get();
  if (!a) {
    Debug::LogError("Missing animator for random animation");
    return;
  }
  Random& random = world().random();
  a->SetInteger("idle", random.Range(0, kGlows));
  const int first = random.Range(0, static_cast<int>(path.size()));
  node()->SetPosition(At(path[static_cast<size_t>(first)]));
  Invoke([this, first] { Wander(first); }, random.Range(0.0f, kLongestWait));
}

void TeleporterScript::Wander(int first) {
  Tweens& tw = world().tweens();
  wander = tw.Sequence();
  // With four points and first = 2, the legs end at points 3, 0, 1 and 2, so a restart does not
  // jump.
  const size_t n = path.size();
  // Each leg's pace is drawn once; every loop ends back on the first point and starts over.
  for (size_t i = 1; i <= n; ++i)
    wander.Append(tw.Move(node(), At(path[(static_cast<size_t>(first) + i) % n]), world().random().Range(kShortestLeg, kLongestLeg))
                      .SetEase(Ease::InOutSine));
  wander.SetLoops(-1, LoopType::Restart).SetTarget(node()->id());
}

void TeleporterScript::OnDestroy() { wander.Kill(); }

}  // namespace sf
