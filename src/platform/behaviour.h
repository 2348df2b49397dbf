// Behaviour: a component on a node, with the lifecycle hooks the frame loop calls, its routines and timed calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

namespace sf {

class Node;
class World;

// The kinds of behaviour the frame loop keeps lists of, so it never searches the object table for them.
enum class BehaviourKind : uint8_t { Other, Sprite, Image, Button, Text, Slider, Particles, Animator, Camera };

class Behaviour : public Object {
 public:
  // Asked once, when the behaviour is added.
  virtual BehaviourKind kind() const { return BehaviourKind::Other; }
  // Depth-first place of the behaviour in the scene tree (the world renumbers after the tree changes).
  uint32_t treeOrder() const { return treeOrder_; }

  Node* node() const { return node_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Lifecycle hooks, called by the world:
  // when the behaviour first becomes active (after its whole template is built)
  virtual void Awake() {}
  // each time it becomes active and enabled
  virtual void OnEnable() {}
  // each time it stops being active and enabled, and before it is destroyed
  virtual void OnDisable() {}
  // once, at the start of the first frame in which it is active and enabled
  virtual void Start() {}
  // every frame, in creation order
  virtual void Update() {}
  // every frame, after routines and tweens
  virtual void LateUpdate() {}
  // once, when it is destroyed (only if Awake ran)
  virtual void OnDestroy() {}

  // Routines run at once up to their first wait; they stop when this behaviour is disabled or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Timed calls: fn runs in the first frame at which `delay` seconds have passed (never this frame).
  void Invoke(std::function<void()> fn, float delay) { Invoke(std::string(), std::move(fn), delay); }
  void Invoke(const std::string& name, std::function<void()> fn, float delay);
  void InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float interval);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;

  // Lookups through the node (defined in node.h).
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class World;
  friend class Node;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyHooked_ = false;
  uint32_t treeOrder_ = 0;
};

}  // namespace sf

// The lookups above are defined with Node; every user of Behaviour gets them.
#include "platform/node.h"  // IWYU pragma: export
