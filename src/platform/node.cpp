/*
 * Works out world position, turn and scale on demand by climbing the parent links; only the active
 * state is cached, against the world's structure version. SetActive, SetParent and SetSiblingIndex
 * call TreeChanged after their edit. The first two also compare the active state before and after
 * it, and tell the world to activate or deactivate the subtree when it flipped. A node without a
 * parent is listed in the world's roots instead.
 */
#include "platform/node.h"

#include <algorithm>

#include "platform/world.h"

namespace sf {

bool Node::activeInHierarchy() const {
  // destroyed() is tested outside the cached answer, so a retired node reads as inactive at once,
  // even while the structure version stands still.
  if (const uint64_t version = world_->structureVersion(); ancestorsCheckedAt_ != version) {
    ancestorsActive_ = true;
    for (const Node* n = this; n && ancestorsActive_; n = n->parent_) ancestorsActive_ = n->activeSelf_;
    ancestorsCheckedAt_ = version;
  }
  return ancestorsActive_ && !destroyed();
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  // Must come before the second activeInHierarchy call, which would repeat its cached answer if
  // the structure version had not moved.
  world_->TreeChanged();
  const bool now = activeInHierarchy();
  if (!was && now) world_->ActivateSubtree(this);
  else if (was && !now) world_->DeactivateSubtree(this);
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

int Node::scene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->scene_;
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  // IsChildOf also counts the node itself. Hanging a node under itself or a descendant would close
  // a loop, and the walks up the parents would never end.
  if (parent == parent_ || (parent && parent->IsChildOf(this))) return;
  // World values, active state and scene are read while the old parent is still linked; afterwards
  // they would come from the new one.
  const Vec3 worldPos = position();
  const Vec3 worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  const bool was = activeInHierarchy();
  const int sceneId = scene();
  auto& from = parent_ ? parent_->children_ : world_->roots_;
  std::erase(from, this);
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
  } else {
    world_->roots_.push_back(this);
    // scene() reads only the root's field, so a node that becomes a root takes over the scene of
    // its former root.
    scene_ = sceneId;
  }
  world_->TreeChanged();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // World scale 6 under a parent of scale 2 becomes local 3. An axis where the parent's scale is
    // 0 cannot be divided and takes the world value as it is.
    const Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
  }
  const bool now = activeInHierarchy();
  if (!was && now) world_->ActivateSubtree(this);
  else if (was && !now) world_->DeactivateSubtree(this);
}

int Node::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

void Node::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  std::erase(list, this);
  // Clamped after the removal, so the index is the final place: in A, B, C, moving A to 2 gives B,
  // C, A, and 9 does the same.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  world_->TreeChanged();
}

Node* Node::Find(const std::string& path) const {
  const Node* n = this;
  size_t start = 0;
  while (n && start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Node* next = nullptr;
    // The first live match is final. If two siblings are called "a" and only the second has a "b",
    // "a/b" finds nothing.
    for (Node* c : n->children_)
      if (c->name_ == part && !c->destroyed()) {
        next = c;
        break;
      }
    n = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Node*>(n);
}

Node* Node::FindDeep(const std::string& name) const {
  for (Node* c : children_) {
    if (c->name_ == name && !c->destroyed()) return c;
    // A destroyed child is not returned itself, but its descendants are still searched.
    if (Node* d = c->FindDeep(name)) return d;
  }
  return nullptr;
}

Vec3 Node::TransformPoint(Vec3 local) const {
  const Vec3 s = lossyScale();
  const Vec3 r = rotation();
  // Scale, then turn, then shift; InverseTransformPoint undoes them in reverse. Local (1, 0) with
  // scale 2, a turn of 180 and position (5, 5) goes to (2, 0), (-2, 0) and (3, 5).
  const Vec2 v = RotateZ({local.x * s.x, local.y * s.y}, r.z);
  const Vec3 p = position();
  return {p.x + v.x, p.y + v.y, p.z + local.z * s.z};
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
  const Vec3 p = position();
  const Vec3 s = lossyScale();
  const Vec2 v = RotateZ({world.x - p.x, world.y - p.y}, -rotation().z);
  // A zero scale flattens its axis, so the local value there is lost and 0 stands in for it.
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? (world.z - p.z) / s.z : 0};
}

// Recurses to the root through TransformPoint, which climbs again for scale and turn at each
// level, so deep trees cost more than one walk.
Vec3 Node::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Node::SetPosition(Vec3 world) { localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world; }

Vec3 Node::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

void Node::SetRotation(Vec3 world) { localRotation_ = parent_ ? world - parent_->rotation() : world; }

Vec3 Node::lossyScale() const { return parent_ ? parent_->lossyScale().Scaled(localScale_) : localScale_; }

void Node::AttachBehaviour(std::unique_ptr<Behaviour> b) {
  Behaviour* raw = world_->objects_.Add(std::move(b));
  // Set before RegisterBehaviour, so the world receives a behaviour that already knows its node.
  // The table owns it; behaviours_ holds plain pointers.
  raw->node_ = this;
  behaviours_.push_back(raw);
  world_->RegisterBehaviour(raw);
}

}  // namespace sf
