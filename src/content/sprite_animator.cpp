#include "content/sprite_animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animator.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/world.h"

namespace sf {

namespace {

bool Holds(const AnimationCondition& c, const Animator& a) {
  using Kind = AnimationCondition::Kind;
  using Op = AnimationCondition::Op;
  if (c.kind == Kind::Bool) return a.GetBool(c.parameter) == (c.value != 0);
  const float v = c.kind == Kind::Int ? static_cast<float>(a.GetInteger(c.parameter)) : a.GetFloat(c.parameter);
  switch (c.op) {
    case Op::Eq: return v == c.value;
    case Op::Ne: return v != c.value;
    case Op::Lt: return v < c.value;
    case Op::Le: return v <= c.value;
    case Op::Gt: return v > c.value;
    case Op::Ge: return v >= c.value;
  }
  return false;
}

std::string BaseName(const std::string& picture) { return picture.substr(0, picture.rfind(':')); }

}  // namespace

float SpriteAnimator::DeltaTime() const { return world().deltaTime(); }

bool SpriteAnimator::Resolve() {
  if (resolved_) return set_ != nullptr;
  Animator* a = GetComponent<Animator>();
  if (!a) a = GetComponentInParent<Animator>();
  if (!a || !library) return false;
  SpriteRenderer* r = GetComponent<SpriteRenderer>();
  std::string name = setName;
  if (name.empty()) name = a->animationSet;
  if (name.empty() && r) name = BaseName(r->sprite);
  // A node that draws through its children (a tower's "Body" beside its "Shadow") drives the child whose picture
  // is the set's (or, with no set named, names one); failing that, its first.
  if (!r) {
    const auto children = GetComponentsInChildren<SpriteRenderer>(true);
    for (SpriteRenderer* child : children) {
      const std::string base = BaseName(child->sprite);
      if (name.empty() ? library->Find(base) != nullptr : base == name) {
        r = child;
        name = base;
        break;
      }
    }
    if (!r && !children.empty()) r = children.front();
  }
  if (name.empty() && r) name = BaseName(r->sprite);
  // A renderer whose picture is not chosen yet may get one later; look again next frame.
  if (name.empty()) return false;
  resolved_ = true;
  set_ = library->Find(name);
  if (!set_) {
    Debug::LogWarning("No animation set '" + name + "' for " + node()->name());
    return false;
  }
  if (!set_->renderer.empty()) {
    Node* child = node()->Find(set_->renderer);
    r = child ? child->GetComponent<SpriteRenderer>() : nullptr;
    if (!r) Debug::LogWarning("Animation set '" + name + "' draws '" + set_->renderer + "', not found under " +
                              node()->name());
  }
  animator_ = a;
  renderer_ = r;
  for (const AnimationClip& c : set_->clips) a->SetClipLength(c.name, c.length());
  // The rules ask for lengths by the names they Play; a state rule answers with its clip's length.
  for (const AnimationRule& rule : set_->rules)
    if (rule.kind == AnimationRule::Kind::State && !set_->FindClip(rule.name))
      if (const AnimationClip* c = set_->FindClip(rule.clip)) a->SetClipLength(rule.name, c->length());
  return true;
}

std::string SpriteAnimator::PickByRules(const Animator& a) const {
  const std::string* otherwise = nullptr;
  for (const AnimationRule& rule : set_->rules) {
    switch (rule.kind) {
      case AnimationRule::Kind::When: {
        bool all = true;
        for (const AnimationCondition& c : rule.conditions) all = all && Holds(c, a);
        if (all) return rule.clip;
        break;
      }
      case AnimationRule::Kind::State:
        if (a.state() == rule.name) return rule.clip;
        break;
      case AnimationRule::Kind::Otherwise:
        if (!otherwise) otherwise = &rule.clip;
        break;
      case AnimationRule::Kind::Trigger:
        break;
    }
  }
  return otherwise ? *otherwise : set_->clips.front().name;
}

void SpriteAnimator::StartClip(const std::string& clip) {
  clip_ = clip;
  time_ = 0;
}

void SpriteAnimator::Tick(float dt) {
  if (!Resolve()) return;
  Animator* a = animator_.get();
  if (!a) return;
  dt *= a->speed;

  // Play(state) starts over, even into the clip already showing (a flash replayed on the same tile).
  const bool restart = a->playCount() != playCount_;
  playCount_ = a->playCount();
  if (restart) {
    oneShot_.clear();
    heldClip_.clear();
  }

  bool fired = false;
  for (const AnimationRule& rule : set_->rules) {
    if (rule.kind != AnimationRule::Kind::Trigger || !a->GetTrigger(rule.name)) continue;
    a->ConsumeTrigger(rule.name);
    oneShot_ = rule.clip;
    then_ = rule.thenClip;
    heldClip_.clear();
    StartClip(rule.clip);
    fired = true;
    break;
  }

  bool showing = false;
  if (!fired && !oneShot_.empty()) {
    time_ += dt;
    const AnimationClip* c = set_->FindClip(oneShot_);
    if (c && time_ < c->length()) {
      showing = true;
    } else {
      if (!then_.empty()) {
        heldClip_ = then_;
        heldPick_ = PickByRules(*a);
      }
      oneShot_.clear();
      StartClip(heldClip_.empty() ? PickByRules(*a) : heldClip_);
      showing = true;
    }
  } else if (fired) {
    showing = true;
  }

  if (!showing) {
    const std::string pick = PickByRules(*a);
    std::string target = pick;
    if (!heldClip_.empty()) {
      if (pick == heldPick_) target = heldClip_;
      else heldClip_.clear();
    }
    if (restart || target != clip_) StartClip(target);
    else time_ += dt;
  }

  // The animator may have swapped the clip for one of its own choosing.
  const std::string& shown = a->ClipFor(clip_);
  const AnimationClip* c = set_->FindClip(shown);
  if (!c) c = set_->FindClip(clip_);
  SpriteRenderer* r = renderer_.get();
  if (!c || !r || c->frames.empty()) return;
  a->SetPlayingClip(c->name);
  // A loop's clock wraps, so a clip that runs all level keeps its frames exact. A loop starts "offset" seconds in.
  if (c->loop && c->length() > 0 && time_ >= c->length()) time_ = std::fmod(time_, c->length());
  float at = time_;
  if (c->loop && c->length() > 0) {
    if (const float offset = a->GetFloat("offset"); offset != 0) at = std::fmod(time_ + offset, c->length());
  }
  const auto n = static_cast<long long>(c->frames.size());
  auto index = static_cast<long long>(std::floor(at * c->fps + 1e-4f));
  index = c->loop ? index % n : std::min(index, n - 1);
  if (index < 0) index = 0;
  r->sprite = c->frames[static_cast<size_t>(index)];
}

void AttachSpriteAnimators(World& world, std::shared_ptr<const AnimationLibrary> library) {
  World* w = &world;
  // The world's list of animators spares a search of the tree; only those made since the last frame get one.
  world.AddFrameHook([w, library] {
    std::vector<Animator*> fresh;
    for (Behaviour* b : w->OfKind(BehaviourKind::Animator))
      if (auto* a = static_cast<Animator*>(b); !a->destroyed() && !a->pictureDriven) fresh.push_back(a);
    if (fresh.empty()) return;
    // In tree order, as a search of the tree would have met them.
    w->UpdateTreeOrder();
    std::sort(fresh.begin(), fresh.end(), [](auto* a, auto* b) { return a->treeOrder() < b->treeOrder(); });
    for (Animator* a : fresh) {
      a->pictureDriven = true;
      a->node()->AddComponent<SpriteAnimator>()->library = library;
    }
  });
}

}  // namespace sf
