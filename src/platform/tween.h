// Tweens and sequences (timelines), the way the game animates: moves, scales, rotations, fades, colours, float
// getter/setter tweens, punches and shakes, with eases, delays, loops, relative values, ids and targets.
//
//   Tweens& tw = world.tweens();
//   tw.LocalMove(node, {0, -0.05f, 0}, 0.1f).SetEase(Ease::OutCubic).OnComplete([] { ... });
//   Sequence s = tw.Sequence();
//   s.Append(tw.Scale(node, 1.2f, 0.1f)).AppendInterval(0.5f).AppendCallback([] { ... });
//
// A tween starts in the first tween phase after it is made (the frame loop's tween phase), waits out its delay, then
// takes its start value from the target and plays. Killing a tween never runs its completion callback unless asked.
// Safe mode: a tween whose target node or renderer is gone ends quietly, without callbacks.
// The maths is free of side effects: a tween is evaluated at a time, then applied, so Goto can seek to any moment.
//
// Timing is exact to the frame: a tween made at world time t (in any phase of a frame) has played e seconds when the
// world's time reaches t + e, so at 60 fps a 0.5 s tween made in frame F completes in frame F + 30. Without SetEase a
// tween eases out-quad. Euler angles are interpolated as given (0 to 350 turns the long way). Per-axis tweens write
// only their axis, so a MoveX and a MoveY on one node run side by side.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ease.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sf {

class World;
class Node;
class SpriteRenderer;
class Image;
class Text;
class TweenEngine;

enum class LoopType { Restart, Yoyo, Incremental };

// A handle to a tween or sequence. Every call on a handle whose tween has ended or been killed does nothing.
class Tween {
 public:
  Tween() = default;
  Tween(TweenEngine* engine, uint64_t id) : engine_(engine), id_(id) {}

  // Ignored on sequences (their parts keep their own eases).
  Tween& SetEase(Ease ease, float overshootOrAmplitude = 1.70158f, float period = 0);
  // Delay and loops are fixed once the tween has played a frame or gone into a sequence.
  Tween& SetDelay(float seconds);
  // The count includes the first play; -1 repeats forever (once inside a sequence). Yoyo plays odd loops backwards;
  // Incremental adds the change again each loop (a sequence plays it as Restart).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is added to the start value instead of replacing it.
  Tween& SetRelative(bool relative = true);
  Tween& SetId(std::string id);
  // The object the tween is killed with (Kill by target) and whose loss ends it quietly.
  Tween& SetTarget(ObjectId target);
  // Ignores the global time scale.
  Tween& SetUnscaled(bool unscaled = true);
  // Callbacks may make, kill and complete tweens, this one included.
  // In the first frame it plays, after the delay (for a tween in a sequence: when the timeline reaches it).
  Tween& OnStart(std::function<void()> fn);
  // Every frame it plays, after the value is applied.
  Tween& OnUpdate(std::function<void()> fn);
  // After the last loop (for a tween in a sequence: each time the timeline passes its end).
  Tween& OnComplete(std::function<void()> fn);
  // When a tween of its own ends by a kill or by completing; not when it ends quietly in safe mode.
  Tween& OnKill(std::function<void()> fn);

  // Kill, Complete, Pause, Play and Goto act on tweens of their own; a tween inside a sequence goes with it.
  void Kill(bool complete = false);
  // Jumps to the end and runs the completion callback; a sequence first runs the callbacks it had still to pass.
  // An endless tween finishes the loop under way (on a forward pass, for a yoyo).
  void Complete();
  void Pause();
  void Play();
  // Seeks to `seconds` of elapsed time (delay excluded, loops included) and applies the value; callbacks on the way do
  // not run, but a seek to the end completes the tween. Leaves it paused unless `andPlay`.
  void Goto(float seconds, bool andPlay = false);

  bool IsActive() const;
  bool IsPlaying() const;
  // One loop's length (for a sequence: the timeline's length), without the delay.
  float Duration() const;
  float Elapsed() const;
  uint64_t id() const { return id_; }
  explicit operator bool() const { return IsActive(); }

 protected:
  TweenEngine* engine_ = nullptr;
  uint64_t id_ = 0;
};

// A timeline of tweens, waits and callbacks. Tweens added to a sequence are owned by it (they no longer run on their
// own); a sequence plays once its first tween phase comes, like a tween. Its parts take their start values when the
// timeline reaches them; a callback at time t runs once each time the timeline passes t, also when one frame passes
// several. A sequence is filled before it plays (later additions are refused with a warning); one that stays empty
// completes once its delay has passed. Safe mode covers its parts: when one loses its target the whole sequence ends
// quietly.
class Sequence : public Tween {
 public:
  Sequence() = default;
  Sequence(TweenEngine* engine, uint64_t id) : Tween(engine, id) {}
  Sequence& Append(Tween t);
  Sequence& Join(Tween t);  // at the start time of the last tween appended, joined, inserted or prepended
  Sequence& Insert(float at, Tween t);
  Sequence& Prepend(Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);
};

// The tween facility of one world (world.tweens()).
class TweenEngine {
 public:
  explicit TweenEngine(World& world);
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // Transforms (world and local, whole or per axis).
  Tween Move(Node* node, Vec3 to, float duration);
  Tween MoveX(Node* node, float to, float duration);
  Tween MoveY(Node* node, float to, float duration);
  Tween MoveZ(Node* node, float to, float duration);
  Tween LocalMove(Node* node, Vec3 to, float duration);
  Tween LocalMoveX(Node* node, float to, float duration);
  Tween LocalMoveY(Node* node, float to, float duration);
  Tween LocalMoveZ(Node* node, float to, float duration);
  Tween Scale(Node* node, Vec3 to, float duration);
  Tween Scale(Node* node, float to, float duration);
  Tween ScaleX(Node* node, float to, float duration);
  Tween ScaleY(Node* node, float to, float duration);
  Tween Rotate(Node* node, Vec3 toEuler, float duration);
  Tween LocalRotate(Node* node, Vec3 toEuler, float duration);

  // Alpha and colour of sprites, images and text.
  Tween Fade(SpriteRenderer* r, float toAlpha, float duration);
  Tween Fade(Image* i, float toAlpha, float duration);
  Tween Fade(Text* t, float toAlpha, float duration);
  Tween ColorTo(SpriteRenderer* r, Color to, float duration);
  Tween ColorTo(Image* i, Color to, float duration);
  Tween ColorTo(Text* t, Color to, float duration);

  // Any float through a getter and setter; give a target to make it safe-mode aware.
  Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
           ObjectId target = {});

  // Punches swing around the start value and come back to it exactly: about `vibrato` swings per second, each back
  // swing `elasticity` (0..1) of the one before, shrinking evenly. Shakes jitter and come back exactly: `vibrato` jolts
  // per second on the screen plane, each turned from the opposite of the last by up to `randomness` degrees, drawn
  // from world.random() when the shake is made (a seed replays it), shrinking to nothing when `fadeOut`. Punches and
  // shakes work on local values; the ease shapes each swing.
  Tween PunchPosition(Node* node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  Tween PunchRotation(Node* node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  Tween PunchScale(Node* node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  Tween ShakePosition(Node* node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
  Tween ShakePosition(Node* node, float duration, float strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);

  ::sf::Sequence Sequence();

  // Kill by id, by target, or all. Killing never runs completion callbacks unless `complete` is true.
  int Kill(const std::string& id, bool complete = false);
  int Kill(ObjectId target, bool complete = false);
  int KillAll(bool complete = false);
  int Complete(const std::string& id);
  // Running tweens, paused ones included (sequences count once; tweens inside them are not counted).
  int ActiveCount() const;
  // Whether a tween of its own with this target runs (paused or not).
  bool IsTweening(ObjectId target) const;

  // Real seconds until the first moment some running tween passes a point where what it does changes: the end of
  // a delay, a timeline's next entry starting or ending, a loop's end; 0 when one has still to start; +inf when none
  // runs. Between such points every tween either holds still or moves what it draws, which a frame loop can see.
  double NextChangeIn(float timeScale) const;

  // Advances every running tween by dt seconds of game time (unscaledDt for unscaled tweens).
  void Update(float dt, float unscaledDt);
  void Update(float dt) { Update(dt, dt); }

  // Internal, for Tween handles.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  World& world_;
  std::unique_ptr<Impl> impl_;
};

using Tweens = TweenEngine;

}  // namespace sf
