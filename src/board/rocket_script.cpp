/*
 * Turns a house node into a rocket by swapping its body picture and animation set and hanging two
 * child nodes at its foot, a visible shadow and a hidden flame. Power later swaps which of the two
 * is active.
 */
#include "board/rocket_script.h"

#include "board/house_script.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/world.h"

namespace sf {

RocketScript* RocketScript::Dress(HouseScript& house) {
  if (auto* rocket = house.GetComponent<RocketScript>()) return rocket;
  Node* root = house.node();
  World& world = root->world();
  SpriteRenderer* body = house.sprite.get();
  if (body) body->sprite = "rocket";
  if (auto* a = house.GetComponent<Animator>()) a->animationSet = "rocket";
  auto* rocket = root->AddComponent<RocketScript>();
  // Both parts share the body's layer and sit one order below it: a body of order 5 puts them at
  // 4, and a house without a sprite gives -1 on the Buildings layer.
  const int order = body ? body->order : 0;
  const DrawLayer layer = body ? body->layer : DrawLayer::Buildings;
  auto part = [&](const char* name, const char* sprite, int drawOrder) {
    Node* n = world.CreateNodeAt(name, root, {0, kFootY, 0});
    auto* r = n->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->layer = layer;
    r->order = drawOrder;
    return n;
  };
  rocket->shadow = part("RocketShadow", "rocketShadow", order - 1);
  Node* flame = part("RocketExhaust", "rocketExhaust", order - 1);
  flame->AddComponent<Animator>()->animationSet = "rocketExhaust";
  flame->SetActive(false);
  rocket->exhaust = flame;
  return rocket;
}

void RocketScript::Power() {
  if (Node* e = exhaust.get()) e->SetActive(true);
  if (Node* s = shadow.get()) s->SetActive(false);
}

}  // namespace sf
