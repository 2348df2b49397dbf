// Animator: the parameter store the rules write (int, bool, float, trigger) and the state the art side plays.
// The art side reads the parameters and the current state to pick frames; clip lengths come from the animation set.
#pragma once

#include <map>
#include <string>

#include "platform/behaviour.h"

namespace sf {

class Animator : public Behaviour {
 public:
  BehaviourKind kind() const override { return BehaviourKind::Animator; }
  // The art side has given the animator what turns its parameters into pictures (set once, by that side).
  bool pictureDriven = false;
  void SetInteger(const std::string& name, int v) { ints_[name] = v; }
  int GetInteger(const std::string& name) const { return Get(ints_, name); }
  void SetBool(const std::string& name, bool v) { bools_[name] = v; }
  bool GetBool(const std::string& name) const { return Get(bools_, name); }
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const { return Get(floats_, name); }
  void SetTrigger(const std::string& name) { triggers_[name] = true; }
  void ResetTrigger(const std::string& name) { triggers_.erase(name); }
  bool GetTrigger(const std::string& name) const { return triggers_.count(name) > 0; }
  // The art side consumes a trigger when it acts on it.
  bool ConsumeTrigger(const std::string& name) { return triggers_.erase(name) > 0; }

  // Plays a state from its start.
  void Play(const std::string& state) {
    state_ = state;
    stateTime_ = 0;
    ++playCount_;
  }
  const std::string& state() const { return state_; }
  float stateTime() const { return stateTime_; }
  int playCount() const { return playCount_; }

  // Clip lengths in seconds, set by the animation set; 0 for unknown clips.
  void SetClipLength(const std::string& clip, float seconds) { clipLengths_[clip] = seconds; }
  float ClipLength(const std::string& clip) const { return Get(clipLengths_, clip); }
  // Name of the animation set the art side uses for this animator.
  std::string animationSet;
  // A private change to the set: wherever the set would play clip `clip`, this animator plays `replacement`.
  void OverrideClip(const std::string& clip, const std::string& replacement) { overrides_[clip] = replacement; }
  const std::string& ClipFor(const std::string& clip) const {
    auto it = overrides_.find(clip);
    return it == overrides_.end() ? clip : it->second;
  }
  // The clip the art side shows now (after any override); empty before it has shown one. Set by the art side.
  const std::string& playingClip() const { return playingClip_; }
  void SetPlayingClip(const std::string& clip) { playingClip_ = clip; }
  float speed = 1;

  void Update() override { stateTime_ += speed * DeltaTime(); }

 private:
  float DeltaTime() const;
  template <class M>
  static typename M::mapped_type Get(const M& m, const std::string& k) {
    auto it = m.find(k);
    return it == m.end() ? typename M::mapped_type{} : it->second;
  }
  std::map<std::string, int> ints_;
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, bool> triggers_;
  std::map<std::string, float> clipLengths_;
  std::map<std::string, std::string> overrides_;
  std::string playingClip_;
  std::string state_;
  float stateTime_ = 0;
  int playCount_ = 0;
};

}  // namespace sf
