/*
 * Passes a behaviour's switching, routines and timed calls to its world, with the behaviour itself
 * as their owner. The world runs them; what is kept here is the enabled flag.
 */
#include "platform/behaviour.h"

#include "platform/node.h"
#include "platform/world.h"

namespace sf {

World& Behaviour::world() const { return node_->world(); }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && !destroyed() && node_->activeInHierarchy(); }

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (node_) world().TreeChanged();
  // On an inactive node no hook is called here; the new flag is simply kept.
  if (destroyed() || !node_->activeInHierarchy()) return;
  if (on) world().AwakeAndEnable(this);
  else world().Disable(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) { return world().StartRoutine(this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineHandle handle) { world().StopRoutine(handle); }
void Behaviour::StopAllRoutines() { world().StopRoutinesOf(this); }

void Behaviour::Invoke(const std::string& name, std::function<void()> fn, float delay) {
  world().AddInvoke(this, name, std::move(fn), delay, 0);
}
void Behaviour::InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float interval) {
  // Invoke passes an interval of 0 for a single call, so a zero or negative interval becomes a
  // tiny positive one here to stay distinct from it.
  world().AddInvoke(this, name, std::move(fn), delay, interval > 0 ? interval : 1e-6f);
}
// A null name means calls of whatever name; the overload below passes the one to match.
void Behaviour::CancelInvoke() { world().CancelInvokes(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& name) { world().CancelInvokes(this, &name); }
bool Behaviour::IsInvoking(const std::string& name) const { return world().IsInvoking(this, name); }

}  // namespace sf
