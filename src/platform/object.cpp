/*
 * Hands out slots and takes them back in two stages: Retire makes the id stale at once, while the
 * object itself waits in the graveyard until Collect frees it.
 */
#include "platform/object.h"

namespace sf {

ObjectTable* ObjectTable::current = nullptr;

ObjectTable::ObjectTable() { slots_.emplace_back(); }  // index 0 stays "none"

ObjectTable::~ObjectTable() {
  if (current == this) current = nullptr;
}

void ObjectTable::Insert(std::unique_ptr<Object> object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  object->id_ = {index, s.generation};
  s.object = std::move(object);
  ++live_;
}

void ObjectTable::Retire(Object* object) {
  if (!object || object->destroyed_) return;
  Slot& s = slots_[object->id_.index];
  object->destroyed_ = true;
  graveyard_.push_back(std::move(s.object));
  // After {3, 1} is retired, the next object in slot 3 gets {3, 2}, so the old id no longer
  // matches.
  ++s.generation;
  free_.push_back(object->id_.index);
  --live_;
}

void ObjectTable::Collect() {
  // Destructors may retire further objects; keep going until the graveyard stays empty.
  while (!graveyard_.empty()) {
    // Moved to a local first, so a destructor that calls Retire does not grow the vector being
    // cleared.
    auto dead = std::move(graveyard_);
    graveyard_.clear();
    dead.clear();
  }
}

}  // namespace sf
