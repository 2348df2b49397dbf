// LiveInstance: the one live object of a kind that the rest of the game reaches without a handle of its own (the
// manager, the progress store, the placement controller, the sound player). The first object that claims it holds it;
// it tests false once that object is gone, and a later one may claim it then.
#pragma once

#include "platform/object.h"

namespace sf {

class Behaviour;

template <class T>
class LiveInstance {
 public:
  T* get() const { return ref_.get(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }

  // Makes `object` the live one unless another live object holds the place; true when `object` holds it afterwards.
  bool Claim(T* object) {
    if (T* live = get(); live && live != object) return false;
    ref_ = object;
    return object != nullptr;
  }
  // `object` holds the place. By id, so that it also answers in the object's own OnDestroy, where the object
  // already counts as destroyed and get() no longer resolves to it.
  bool Holds(const T* object) const {
    return object && !ref_.id().IsNone() && ref_.id() == static_cast<const Object*>(object)->id();
  }
  // Gives the place up if `object` holds it (when it is destroyed, so that the next one made can claim it).
  void Release(const T* object) {
    if (Holds(object)) ref_.reset();
  }

 private:
  Ref<T> ref_;
};

// The live instance of `Base` seen as the class `T` that implements it: empty while none is live or the live one is
// not a `T`. One object, one claim, and each layer sees only the part of it that it may use.
template <class T, class Base>
class LiveInstanceAs {
 public:
  explicit LiveInstanceAs(const LiveInstance<Base>& base) : base_(base) {}
  T* get() const { return dynamic_cast<T*>(base_.get()); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  const LiveInstance<Base>& base_;
};

// An interface that one live behaviour implements, for a lower layer that cannot name that behaviour's class: the
// behaviour claims the place when it becomes the live one and gives it up when destroyed; Live() is that behaviour
// seen as the interface, null while there is none. Derive the interface from LiveInterface<Interface>.
template <class Interface>
class LiveInterface {
 public:
  static Interface* Live() {
    Behaviour* b = owner_.get();
    return b ? dynamic_cast<Interface*>(b) : nullptr;
  }

 protected:
  template <class T>
  static void Claim(T* self) {
    owner_.Claim(self);
  }
  template <class T>
  static void Release(const T* self) {
    owner_.Release(self);
  }

 private:
  static inline LiveInstance<Behaviour> owner_;
};

}  // namespace sf
