// Objects, ids and handles. Every node and behaviour lives in the world's object table and is reached across frames
// only through a Ref<T>, which tests false once its object has been destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace sf {

// A plain {index, generation} value; the zero id means "none".
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool IsNone() const { return index == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  virtual ~Object() = default;
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  // True from the moment the object is destroyed (it stays readable until the end of that frame).
  bool destroyed() const { return destroyed_; }

 private:
  friend class ObjectTable;
  ObjectId id_;
  bool destroyed_ = false;
};

// Owns every object; slots are reused with a new generation so stale ids never reach a new object.
class ObjectTable {
 public:
  ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;
  ~ObjectTable();

  template <class T>
  T* Add(std::unique_ptr<T> object) {
    T* raw = object.get();
    Insert(std::move(object));
    return raw;
  }

  // The live object with this id, or nullptr (also for destroyed objects).
  Object* Get(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return (s.generation == id.generation && s.object && !s.object->destroyed_) ? s.object.get() : nullptr;
  }

  // Marks the object destroyed and moves it to the graveyard, freed at the next Collect().
  void Retire(Object* object);
  // Frees every retired object (end of frame).
  void Collect();
  // Number of live objects (for tests and diagnostics).
  size_t LiveCount() const { return live_; }

  // The table that Ref<T> resolves through: the one of the current world.
  static ObjectTable* current;

 private:
  struct Slot {
    std::unique_ptr<Object> object;
    uint32_t generation = 1;
  };
  void Insert(std::unique_ptr<Object> object);
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<std::unique_ptr<Object>> graveyard_;
  size_t live_ = 0;
};

// A handle to a node or behaviour. Cheap to copy; safe to keep across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Through Object, so that a behaviour with a field of its own called `id` can be referred to.
  Ref(const T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  T* get() const {
    if (id_.IsNone() || !ObjectTable::current) return nullptr;
    return static_cast<T*>(ObjectTable::current->Get(id_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace sf
