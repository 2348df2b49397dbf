// Node: an object in the scene tree with a name, tag, active flag, transform, ordered children and behaviours.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sf {

class World;

class Node : public Object {
 public:
  World& world() const { return *world_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // A node nobody has tagged.
  static constexpr const char* kUntagged = "Untagged";
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  // Destroy() was called for it this frame: it goes at the end of the frame.
  bool destroyPending() const { return pendingDestroy_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Hierarchy. Children keep their order; SetParent keeps the world position unless told otherwise.
  Node* parent() const { return parent_; }
  const std::vector<Node*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Node* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  void SetParent(Node* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Node* ancestor) const;
  Node* root();
  // A direct child by name, or a path of names separated by '/'.
  Node* Find(const std::string& path) const;
  // The first descendant with this name, depth first.
  Node* FindDeep(const std::string& name) const;

  // Transform: local values are relative to the parent; rotation is in degrees (z turns in 2D).
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localRotation() const { return localRotation_; }
  void SetLocalRotation(Vec3 r) { localRotation_ = r; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 rotation() const;
  void SetRotation(Vec3 world);
  Vec3 lossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Behaviours.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

  template <class T>
  T* GetComponent() const {
    for (Behaviour* b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b); t && !b->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (Behaviour* b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b); t && !b->destroyed()) out.push_back(t);
    return out;
  }
  // This node and its descendants, depth first in child order; inactive nodes only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Node* c : children_)
      if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This node and its ancestors, nearest first.
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }

  // The scene the node belongs to (that of its root); kPersistentScene for objects kept across loads.
  int scene() const;
  static constexpr int kPersistentScene = -1;

 private:
  friend class World;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (Behaviour* b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b); t && !b->destroyed()) out.push_back(t);
    for (Node* c : children_) c->CollectInChildren<T>(out, includeInactive);
  }
  void AttachBehaviour(std::unique_ptr<Behaviour> b);

  World* world_ = nullptr;
  std::string name_;
  std::string tag_ = kUntagged;
  bool activeSelf_ = true;
  // activeInHierarchy's walk up the parents, as of the world's structure version it was taken at: every frame asks
  // it of every behaviour, and the tree changes only now and then.
  mutable uint64_t ancestorsCheckedAt_ = ~uint64_t{0};
  mutable bool ancestorsActive_ = false;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  std::vector<Behaviour*> behaviours_;
  Vec3 localPosition_;
  Vec3 localRotation_;
  Vec3 localScale_{1, 1, 1};
  int scene_ = 0;  // meaningful on root nodes
  bool pendingDestroy_ = false;
};

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
  auto b = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = b.get();
  AttachBehaviour(std::move(b));
  return raw;
}

template <class T> T* Behaviour::GetComponent() const { return node_->GetComponent<T>(); }
template <class T> T* Behaviour::GetComponentInChildren(bool inc) const { return node_->GetComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Behaviour::GetComponentsInChildren(bool inc) const {
  return node_->GetComponentsInChildren<T>(inc);
}
template <class T> T* Behaviour::GetComponentInParent() const { return node_->GetComponentInParent<T>(); }

}  // namespace sf
