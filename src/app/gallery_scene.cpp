/*
 * Builds two viewing scenes for the game's art: a labelled grid of sprites and animation sets, and
 * a fixed mock-up of a level. RegisterGalleryScene only stores the two builders; the nodes are
 * made when a scene loads. In the grid, Build gives each picture a cell, and sprites with several
 * frames and all sets also get a cycler that changes what is shown from its own Update. In the
 * mock-up, BuildBoardPreview places everything by hand and passes references to the moving parts
 * to one PreviewDirector, which drives them on a shared beat.
 */
#include "app/gallery_scene.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "board/draw_orders.h"
#include "board/tileset.h"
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
#include "presentation/tags.h"

namespace sf {

namespace {

constexpr float kCell = 2.0f;     // world units per grid cell
constexpr float kPicture = 1.45f;  // the largest side a picture is drawn at
// The grid's column count and its camera both assume this view shape, so they have to go on using
// the same value.
constexpr float kAspect = 16.0f / 9;

// Steps a sprite through all its frames, so multi-frame sprites show everything they hold.
class FrameCycler : public Behaviour {
 public:
  // The base name, without a frame suffix; Update derives each frame's name from it.
  std::string sprite;
  // Must stay at least 1, because Update takes a remainder by it.
  int frames = 1;
  float fps = 4;
  void Update() override {
    time_ += world().deltaTime();
    // With 3 frames at 4 a second, 1.3 s gives step 5 and so frame 2, drawn as "name:2"; frame 0
    // uses the bare name.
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
  // A plain pointer into the animation library, so the library has to live as long as this
  // component.
  const AnimationSet* set = nullptr;
  Ref<Animator> animator;
  Ref<SpriteAnimator> player;
  Ref<Text> label;

  void Update() override {
    Animator* a = animator.get();
    // The check for empty rules also protects the remainder below from dividing by zero.
    if (!a || !set || set->rules.empty()) return;
    time_ -= world().deltaTime();
    if (time_ <= 0) {
      // next_ only counts up and is wrapped here, so after the last rule the first one comes round
      // again.
      const AnimationRule& rule = set->rules[static_cast<size_t>(next_) % set->rules.size()];
      ++next_;
      Apply(*a, rule);
      const AnimationClip* c = set->FindClip(rule.clip);
      // Each rule gets its clip's length plus a pause, longer for a looping clip, and at least 1.6
      // s. A looping clip of 0.5 s holds for 1.7 s; one of 0.5 s that does not loop would give 1.1
      // s and is raised to 1.6 s, as is a rule whose clip is not found.
      time_ = std::max(1.6f, (c ? c->length() : 0) + (c && c->loop ? 1.2f : 0.6f));
    }
    // Refreshed every frame and read from the player, not from the rule, so the label tells what
    // is really playing even when that changes between two rules.
    if (Text* t = label.get(); t && player) t->SetText(set->name + ": " + player->clip());
  }

 private:
  void Apply(Animator& a, const AnimationRule& rule) {
    // First every parameter that any rule tests goes back to false or zero. Otherwise values left
    // from the previous turn could keep an earlier rule's conditions true and hide the one being
    // shown.
    for (const AnimationRule& r : set->rules)
      for (const AnimationCondition& c : r.conditions) {
        if (c.kind == AnimationCondition::Kind::Bool) a.SetBool(c.parameter, false);
        else if (c.kind == AnimationCondition::Kind::Int) a.SetInteger(c.parameter, 0);
        else a.SetFloat(c.parameter, 0);
      }
    for (const AnimationCondition& c : rule.conditions) {
      using Op = AnimationCondition::Op;
      // Picks a number that meets the condition: "greater than 2" and "not 2" get 3, "less than 2"
      // gets 1, and the other comparisons get the value itself.
      float v = c.value;
      if (c.op == Op::Ne || c.op == Op::Gt) v += 1;
      if (c.op == Op::Lt) v -= 1;
      if (c.kind == AnimationCondition::Kind::Bool) a.SetBool(c.parameter, c.value != 0);
      else if (c.kind == AnimationCondition::Kind::Int) a.SetInteger(c.parameter, static_cast<int>(v));
      else a.SetFloat(c.parameter, v);
    }
    // Conditions are in place before the state or trigger is set, so the rule's parameters already
    // hold when the animator is told to move.
    if (rule.kind == AnimationRule::Kind::State) a.Play(rule.name);
    else if (rule.kind == AnimationRule::Kind::Trigger) a.SetTrigger(rule.name);
    else if (rule.kind == AnimationRule::Kind::Otherwise) a.Play("");
  }
  // Starting at zero makes the first Update apply the first rule at once.
  float time_ = 0;
  int next_ = 0;
};

// A string shorter than the prefix compares unequal, and an empty prefix matches everything.
bool Starts(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Scale that fits the picture's longer side into kPicture. A side of 0.5 gives 2.9, cut to 2; a
// side of 2 gives 0.725 and is kept, since rounding down would make it vanish. Without a picture
// the scale is 1.
float FitScale(const Picture* p) {
  if (!p) return 1;
  const Vec2 size = p->worldSize();
  const float s = kPicture / std::max(size.x, size.y);
  // Whole steps for small pictures keep their pixels square and even.
  return s >= 1 ? std::floor(s) : s;
}

// Hangs the caption under the cell's centre and returns it, so the caller can recolour it or keep
// rewriting it.
Text* Label(World& world, Node* cell, const std::string& text) {
  Node* n = world.CreateNodeAt("label", cell, {0, -kCell * 0.42f, 0});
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
  // Has to equal the number of cells made below, as the grid and the camera are sized from it
  // before any cell exists.
  const int count = static_cast<int>(spriteNames.size() + setNames.size());
  // Aims for a grid shaped like the view: 30 entries give sqrt(53.3) = 7.3, so 8 columns and,
  // rounded up, 4 rows. The lower limit of 1 keeps an empty selection from dividing by zero.
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * kAspect))));
  const int rows = std::max(1, (count + columns - 1) / columns);

  Node* cameraNode = world.CreateNodeAt("Main Camera", nullptr, {0, 0, -10});
  Camera* camera = cameraNode->AddComponent<Camera>();
  // Half the view's height, taken from whichever direction needs more room. With 8 columns and 4
  // rows the height needs 8 units and the width 16 / 1.78 = 9, so the size is 4.6 with the margin.
  camera->orthographicSize = std::max(rows * kCell, columns * kCell / kAspect) * 0.5f + 0.1f;
  camera->background = {0.17f, 0.19f, 0.24f, 1};

  // Cell i counts from the top left, row by row, with the grid centred on the origin. The division
  // i / columns must stay an integer one, as it yields the row.
  auto cellAt = [&](int i, const std::string& name) {
    Node* cell = world.CreateNode(name);
    const float x = (i % columns - (columns - 1) * 0.5f) * kCell;
    const float y = ((rows - 1) * 0.5f - i / columns) * kCell + 0.12f;
    cell->SetLocalPosition({x, y, 0});
    return cell;
  };

  // Runs on through both loops, so the sets follow straight after the last sprite.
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
    // setNames is filled only when there is a library, so this loop never reaches a null one.
    const AnimationSet* set = animations->Find(name);
    Node* cell = cellAt(i++, "set " + name);
    Node* pic = world.CreateNode("animated", cell);
    auto* animator = pic->AddComponent<Animator>();
    animator->animationSet = name;
    std::string first;
    // The first named frame of any clip stands in until the animator takes over, and its picture
    // alone sets the scale for the whole set.
    for (const AnimationClip& c : set->clips)
      for (const std::string& f : c.frames)
        if (first.empty() && !f.empty()) first = f;
    Node* drawn = pic;
    if (!set->renderer.empty()) {
      // Only the last part of the path becomes a node: "a/b" gives "b". Without a slash, rfind
      // returns npos, and adding 1 wraps to 0, so the whole name is kept.
      drawn = world.CreateNode(set->renderer.substr(set->renderer.rfind('/') + 1), pic);
    }
    drawn->AddComponent<SpriteRenderer>()->sprite = first;
    const float s = FitScale(sprites.FindPicture(first));
    // Scaling the parent also scales the separate renderer node, when there is one.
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


// The board preview: a level laid out the way the game's templates place things (cells of 1.2 from (-2.3, -1.9),
// the gate at (4.63, -1.9), the restart control at (4.63, 2.25)), so the pictures can be judged together.

SpriteRenderer* Draw(World& world, Node* parent, const std::string& name, const std::string& sprite, Vec3 at,
                     DrawLayer layer, int order) {
  Node* n = world.CreateNodeAt(name, parent, at);
  auto* r = n->AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->layer = layer;
  r->order = order;
  return r;
}

// Unlike Build, this names no animation set on the Animator. The caller gets the Animator back to
// set its starting parameters.
Animator* Animate(Node* n, const std::shared_ptr<const AnimationLibrary>& animations) {
  auto* a = n->AddComponent<Animator>();
  n->AddComponent<SpriteAnimator>()->library = animations;
  return a;
}

// Keeps the preview moving: every two seconds the rocks toggle, the crystal warns, a tile flashes, a bomb goes off
// and comes back, and the belt runs.
class PreviewDirector : public Behaviour {
 public:
  std::vector<Ref<Animator>> rocks, crystals, flashes, bombs;
  Ref<SpriteRenderer> belt;
  void Update() override {
    // The belt runs on its own clock, ten steps a second through belt0 to belt3, and so is not
    // held up by the beat's early return below.
    beltTime_ += world().deltaTime();
    if (SpriteRenderer* b = belt.get()) b->sprite = "belt" + std::to_string(static_cast<int>(beltTime_ * 10) % 4);
    time_ -= world().deltaTime();
    if (time_ > 0) return;
    time_ = 2;
    // The first beat comes after half a second and is number 1: rocks off, crystals triggered,
    // bombs forwards. Beat 2 turns the rocks on, leaves the crystals alone and runs the bombs in
    // reverse.
    ++beat_;
    for (auto& r : rocks)
      if (Animator* a = r.get()) a->SetBool("on", beat_ % 2 == 0);
    for (auto& c : crystals)
      if (Animator* a = c.get(); a && beat_ % 2) a->SetTrigger("explode");
    for (auto& f : flashes)
      if (Animator* a = f.get()) a->Play("PowerUpTile");
    for (auto& b : bombs)
      if (Animator* a = b.get()) {
        // The direction is set before Play, so the clip starts with it already chosen.
        a->SetBool("reverse", beat_ % 2 == 0);
        a->Play("Explode");
      }
  }

 private:
  float time_ = 0.5f, beltTime_ = 0;
  int beat_ = 0;
};

void BuildBoardPreview(World& world, const std::shared_ptr<const AnimationLibrary>& animations) {
  Node* cameraNode = world.CreateNodeAt("Main Camera", nullptr, {0, 0, -10});
  // Shows 3 units above and below the centre, about 5.33 to each side at 16:9, which leaves room
  // for the gate, whose right edge is at 4.63 + 0.55 = 5.18.
  cameraNode->AddComponent<Camera>()->orthographicSize = 3;
  auto* director = cameraNode->AddComponent<PreviewDirector>();

  Draw(world, nullptr, "Ground", "ground0", {0, -0.1f, 5}, DrawLayer::Default, -100);
  Draw(world, nullptr, "Bloom", "bloom0", {0, 0, 0}, DrawLayer::Default, -90)->node()->SetLocalScale({10.7f, 8, 1});
  Draw(world, nullptr, "Vignette", "vignette0", {-0.2f, -1, 10}, DrawLayer::Effects, 90);

  Node* board = world.CreateNode("Tileset");
  // 1 energy, -1 water, 0 none; rows bottom to top.
  const int kinds[4][5] = {{1, -1, 0, 1, 1}, {-1, 1, 1, 0, -1}, {1, 0, -1, 1, 1}, {-1, 1, 1, -1, 0}};
  // Indexed [x][y], the other way round from kinds[y][x] above.
  Node* tiles[5][4];
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      Node* t = world.CreateNodeAt("Tile", board, Tileset::CellCentre(x, y));
      t->AddComponent<SpriteRenderer>()->sprite = "tile";
      if (kinds[y][x] != 0) Draw(world, t, "resource", kinds[y][x] > 0 ? "crystal" : "water", {}, DrawLayer::Default, 1);
      tiles[x][y] = t;
    }
  // What stands on a tile hides its floor, as in the game.
  auto cleared = [&](int x, int y) {
    Node* t = tiles[x][y];
    t->GetComponent<SpriteRenderer>()->SetEnabled(false);
    // Loops over a copy, because destroying a child changes the list being walked. Anything meant
    // to stay on the tile must be drawn after this call.
    for (Node* c : std::vector<Node*>(t->children())) world.DestroyImmediate(c);
    return t;
  };
  struct HouseSpot {
    int x, y;
    const char* sprite;
    const char* spread;
    float spreadY;
    int power;
    bool creep;
    std::vector<const char*> markers;
  };
  const HouseSpot houses[] = {
      {2, 0, "house", "crystalSpread", -0.1f, 0, false, {"powerOff"}},
      {3, 1, "house1", "waterSpread0", -0.2f, 1, false, {"powerOn", "waterOn"}},
      {1, 2, "house2", "crystalSpread1", -0.25f, 0, false, {"powerOn", "powerOff", "waterOff"}},
      {4, 3, "house3", "waterSpread2", -0.3f, 1, false, {"waterOn"}},
      {0, 3, "house0", "", 0, 0, true, {"powerOff", "waterOff"}},
  };
  // Row n - 1 holds the offsets for n markers: one sits in the middle, two at -0.13 and 0.13,
  // three at -0.26, 0 and 0.26. A house can therefore have at most three.
  const float markerX[3][3] = {{0, 0, 0}, {-0.13f, 0.13f, 0}, {-0.26f, 0, 0.26f}};
  for (const HouseSpot& h : houses) {
    Node* t = cleared(h.x, h.y);
    if (*h.spread) Draw(world, t, "resource", h.spread, {0, h.spreadY, 0}, DrawLayer::Default, 1);
    SpriteRenderer* body = Draw(world, t, "House", h.sprite, {}, DrawLayer::Buildings, 0);
    Animator* a = Animate(body->node(), animations);
    a->SetInteger("power", h.power);
    a->SetBool("creep", h.creep);
    const size_t n = h.markers.size();
    for (size_t i = 0; i < n; ++i)
      Draw(world, t, "marker" + std::to_string(i + 1), h.markers[i], {markerX[n - 1][i], 0.4f, 0}, DrawLayer::GUI,
           draw_order::kHouseMarker);
  }
  struct TowerSpot {
    int x, y;
    const char* kind;
    const char* resource;
    bool off;
  };
  const TowerSpot towers[] = {{0, 0, "towerArc", "crystal", false},
                              {4, 0, "towerBomb", "crystal", false},
                              {2, 3, "towerVertical", "waterShift", true}};
  for (const TowerSpot& s : towers) {
    Node* t = cleared(s.x, s.y);
    Draw(world, t, "resource", s.resource, {}, DrawLayer::Default, 1);
    // The Animator goes on this parent, while the shadow and the body are child nodes with their
    // own pictures, named from the kind: "towerArc" gives "towerArcShadow" and "towerArcBody".
    Node* tower = world.CreateNodeAt("Tower", t, {0, -0.05f, 0});
    Draw(world, tower, object_name::kShadow, std::string(s.kind) + "Shadow", {0, -0.35f, 0}, DrawLayer::Buildings,
         draw_order::kTowerShadow);
    Draw(world, tower, object_name::kBody, std::string(s.kind) + "Body", {}, DrawLayer::Buildings,
         draw_order::kTowerBody);
    Animate(tower, animations)->SetBool("off", s.off);
  }
  Draw(world, cleared(3, 2), "rocks", "rocks", {}, DrawLayer::Buildings, 0);
  director->rocks.push_back(Animate(
      Draw(world, tiles[2][2], "toggleRocks", "toggleRocks", {}, DrawLayer::Buildings, 0)->node(), animations));
  director->crystals.push_back(
      Animate(Draw(world, cleared(1, 0), "crystal", "enemyCrystal", {}, DrawLayer::Buildings, 0)->node(), animations));
  director->flashes.push_back(
      Animate(Draw(world, tiles[4][2], "flash", "powerUpFlash", {0, 0.02f, 0}, DrawLayer::Effects, 0)->node(),
              animations));
  director->bombs.push_back(
      Animate(Draw(world, tiles[3][3], "explosion", "bombExplosion", {}, DrawLayer::Effects, 10)->node(), animations));

  // A drag in progress over row 1: every tile says whether it can take the tower, the hovered one shows its effect.
  for (int x = 0; x < 5; ++x) {
    // Row 1 is marked only after the house at (3, 1) has cleared its tile; done earlier, that
    // tile's marker would be destroyed.
    SpriteRenderer* marker = Draw(world, tiles[x][1], "BuildMarker", "buildMarker", {}, DrawLayer::Hooks, 0);
    Animate(marker->node(), animations)->SetInteger("state", x == 1 ? 3 : x == 3 ? 2 : 1);
    SpriteRenderer* will = Draw(world, marker->node(), "willPowerMarker", "willPowerMarker", {}, DrawLayer::Hooks, 1);
    // Each column shows a different effect; column 1 sets none, so its marker stays in its
    // starting state.
    Animator* a = Animate(will->node(), animations);
    if (x == 0) a->SetInteger("power", 1);
    if (x == 2) a->SetInteger("power", -1);
    if (x == 3) a->SetBool("bombed", true);
    if (x == 4) a->SetInteger("shift", 7);
  }
  Node* bubble = Draw(world, tiles[3][1], "bubble", "bubbleSmile", {0.44f, -0.2f, 0}, DrawLayer::GUI, 50)->node();
  Animate(bubble, animations)->Play("Bubble");

  // The interface beside the board.
  const Vec3 gate{4.63f, -1.9f, 0};
  Node* gateNode = world.CreateNodeAt("TowerButton", nullptr, gate);
  auto* gateImage = gateNode->AddComponent<Image>();
  gateImage->sprite = "gate";
  gateImage->size = {1.1f, 1.1f};
  Node* picture = world.CreateNode("TowerImage", gateNode);
  auto* towerImage = picture->AddComponent<Image>();
  towerImage->sprite = "towerUpBody";
  towerImage->size = {0.9f, 0.9f};
  towerImage->order = 2;
  Draw(world, gateNode, "Flare", "gate_flare", {0, 0.2f, 0}, DrawLayer::GUI, 6);
  director->belt = Draw(world, nullptr, "Belt", "belt0", gate + Vec3{0, 2.3f, 0}, DrawLayer::GUI, -5);
  const char* boxes[] = {"towerSide_2", "towerHorizontal_3", "towerBomb_5", "towerArc_0", "towerVertical_4"};
  for (int i = 1; i <= 5; ++i)
    Draw(world, nullptr, "TowerBox", boxes[i - 1], gate + Vec3{0, 0.45f + 0.62f * i, 0}, DrawLayer::GUI, 20);
  Node* restart = world.CreateNodeAt("RestartButton", nullptr, {4.63f, 2.25f, 0});
  auto* restartImage = restart->AddComponent<Image>();
  restartImage->sprite = "restart";
  restartImage->size = {0.9f, 0.9f};
  Draw(world, restart, "RestartFlare", "restart_flare", {}, DrawLayer::GUI, 7);
}

}  // namespace

void RegisterGalleryScene(World& world, const SpriteLibrary& sprites, std::shared_ptr<const AnimationLibrary> animations,
                          const std::string& sceneName, const std::string& prefix) {
  // The builders run later, on scene load, so they copy the prefix and share ownership of the
  // animations. The sprites are held only by address, so that library must still exist then.
  const SpriteLibrary* lib = &sprites;
  world.scenes().Register(sceneName, [lib, animations, prefix](World& w) { Build(w, *lib, animations, prefix); });
  world.scenes().Register(sceneName + "Board", [animations](World& w) { BuildBoardPreview(w, animations); });
}

}  // namespace sf
