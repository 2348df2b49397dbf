#include "app/gallery_scene.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "content/animation_set.h"
#include "content/sprite_animator.h"
#include "content/sprite_library.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

namespace {

constexpr float kCell = 2.0f;     // world units per grid cell
constexpr float kPicture = 1.45f;  // the largest side a picture is drawn at
constexpr float kAspect = 16.0f / 9;

// Steps a sprite through all its frames, so multi-frame sprites show everything they hold.
class FrameCycler : public Behaviour {
 public:
  std::string sprite;
  int frames = 1;
  float fps = 4;
  void Update() override {
    time_ += world().deltaTime();
    const int f = static_cast<int>(time_ * fps) % frames;
    if (SpriteRenderer* r = GetComponent<SpriteRenderer>()) r->sprite = f == 0 ? sprite : sprite + ":" + std::to_string(f);
  }

 private:
  float time_ = 0;
};

// Walks an animation set's rules one after another, setting the Animator so that each rule's clip gets its turn,
// and names the clip playing under the picture.
class RuleCycler : public Behaviour {
 public:
  const AnimationSet* set = nullptr;
  Ref<Animator> animator;
  Ref<SpriteAnimator> player;
  Ref<Text> label;

  void Update() override {
    Animator* a = animator.get();
    if (!a || !set || set->rules.empty()) return;
    time_ -= world().deltaTime();
    if (time_ <= 0) {
      const AnimationRule& rule = set->rules[static_cast<size_t>(next_) % set->rules.size()];
      ++next_;
      Apply(*a, rule);
      const AnimationClip* c = set->FindClip(rule.clip);
      time_ = std::max(1.6f, (c ? c->length() : 0) + (c && c->loop ? 1.2f : 0.6f));
    }
    if (Text* t = label.get(); t && player) t->SetText(set->name + ": " + player->clip());
  }

 private:
  void Apply(Animator& a, const AnimationRule& rule) {
    for (const AnimationRule& r : set->rules)
      for (const AnimationCondition& c : r.conditions) {
        if (c.kind == AnimationCondition::Kind::Bool) a.SetBool(c.parameter, false);
        else if (c.kind == AnimationCondition::Kind::Int) a.SetInteger(c.parameter, 0);
        else a.SetFloat(c.parameter, 0);
      }
    for (const AnimationCondition& c : rule.conditions) {
      using Op = AnimationCondition::Op;
      float v = c.value;
      if (c.op == Op::Ne || c.op == Op::Gt) v += 1;
      if (c.op == Op::Lt) v -= 1;
      if (c.kind == AnimationCondition::Kind::Bool) a.SetBool(c.parameter, c.value != 0);
      else if (c.kind == AnimationCondition::Kind::Int) a.SetInteger(c.parameter, static_cast<int>(v));
      else a.SetFloat(c.parameter, v);
    }
    if (rule.kind == AnimationRule::Kind::State) a.Play(rule.name);
    else if (rule.kind == AnimationRule::Kind::Trigger) a.SetTrigger(rule.name);
    else if (rule.kind == AnimationRule::Kind::Otherwise) a.Play("");
  }
  float time_ = 0;
  int next_ = 0;
};

bool Starts(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

float FitScale(const Picture* p) {
  if (!p) return 1;
  const Vec2 size = p->worldSize();
  const float s = kPicture / std::max(size.x, size.y);
  // Whole steps for small pictures keep their pixels square and even.
  return s >= 1 ? std::floor(s) : s;
}

Text* Label(World& world, Node* cell, const std::string& text) {
  Node* n = world.CreateNode("label", cell);
  n->SetLocalPosition({0, -kCell * 0.42f, 0});
  Text* t = n->AddComponent<Text>();
  t->size = {kCell * 0.98f, 0.3f};
  t->fontSize = 0.2f;
  t->color = {0.85f, 0.88f, 0.94f, 1};
  t->SetText(text);
  return t;
}

void Build(World& world, const SpriteLibrary& sprites, const std::shared_ptr<const AnimationLibrary>& animations,
           const std::string& prefix) {
  std::vector<std::string> spriteNames, setNames;
  for (const std::string& n : sprites.Names())
    if (Starts(n, prefix)) spriteNames.push_back(n);
  if (animations)
    for (const std::string& n : animations->Names())
      if (Starts(n, prefix)) setNames.push_back(n);
  const int count = static_cast<int>(spriteNames.size() + setNames.size());
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * kAspect))));
  const int rows = std::max(1, (count + columns - 1) / columns);

  Node* cameraNode = world.CreateNode("Main Camera");
  cameraNode->SetLocalPosition({0, 0, -10});
  Camera* camera = cameraNode->AddComponent<Camera>();
  camera->orthographicSize = std::max(rows * kCell, columns * kCell / kAspect) * 0.5f + 0.1f;
  camera->background = {0.17f, 0.19f, 0.24f, 1};

  auto cellAt = [&](int i, const std::string& name) {
    Node* cell = world.CreateNode(name);
    const float x = (i % columns - (columns - 1) * 0.5f) * kCell;
    const float y = ((rows - 1) * 0.5f - i / columns) * kCell + 0.12f;
    cell->SetLocalPosition({x, y, 0});
    return cell;
  };

  int i = 0;
  for (const std::string& name : spriteNames) {
    Node* cell = cellAt(i++, "sprite " + name);
    const SpriteSheet* sheet = sprites.Find(name);
    Node* pic = world.CreateNode("picture", cell);
    const float s = FitScale(sprites.FindPicture(name));
    pic->SetLocalScale({s, s, 1});
    pic->AddComponent<SpriteRenderer>()->sprite = name;
    if (sheet && sheet->frames.size() > 1) {
      auto* c = pic->AddComponent<FrameCycler>();
      c->sprite = name;
      c->frames = static_cast<int>(sheet->frames.size());
    }
    Label(world, cell, sheet && sheet->frames.size() > 1 ? name + " x" + std::to_string(sheet->frames.size()) : name);
  }
  for (const std::string& name : setNames) {
    const AnimationSet* set = animations->Find(name);
    Node* cell = cellAt(i++, "set " + name);
    Node* pic = world.CreateNode("animated", cell);
    auto* animator = pic->AddComponent<Animator>();
    animator->animationSet = name;
    std::string first;
    for (const AnimationClip& c : set->clips)
      for (const std::string& f : c.frames)
        if (first.empty() && !f.empty()) first = f;
    Node* drawn = pic;
    if (!set->renderer.empty()) {
      drawn = world.CreateNode(set->renderer.substr(set->renderer.rfind('/') + 1), pic);
    }
    drawn->AddComponent<SpriteRenderer>()->sprite = first;
    const float s = FitScale(sprites.FindPicture(first));
    pic->SetLocalScale({s, s, 1});
    auto* player = pic->AddComponent<SpriteAnimator>();
    player->library = animations;
    auto* cycler = pic->AddComponent<RuleCycler>();
    cycler->set = set;
    cycler->animator = animator;
    cycler->player = player;
    Text* label = Label(world, cell, name);
    label->color = {1.0f, 0.88f, 0.45f, 1};
    cycler->label = label;
  }
}

}  // namespace

void RegisterGalleryScene(World& world, const SpriteLibrary& sprites, std::shared_ptr<const AnimationLibrary> animations,
                          const std::string& sceneName, const std::string& prefix) {
  const SpriteLibrary* lib = &sprites;
  world.scenes().Register(sceneName, [lib, animations, prefix](World& w) { Build(w, *lib, animations, prefix); });
}

}  // namespace sf
