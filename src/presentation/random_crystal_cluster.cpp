/*
 * Varies a cluster once, at start, in two independent steps: shifting the existing children a
 * little, then, if randomPositions is set, replacing them with new ones. The outline collider is
 * switched on for testing points and off again afterwards.
 */
#include "presentation/random_crystal_cluster.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/collider.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

void RandomCrystalCluster::Start() {
  Random& rnd = world().random();
  Collider2D* outline = GetComponent<Collider2D>();
  if (randomSpread) {
    if (outline) outline->SetEnabled(false);
    // Turned about the vertical axis: the jitter moves a crystal sideways and in depth, never up or down.
    for (Node* c : std::vector<Node*>(node()->children())) {
      const float angle = rnd.Range(-180.0f, 180.0f) * 3.14159265358979f / 180.0f;
      const float r = rnd.Range(0.0f, spread);
      c->SetLocalPosition(c->localPosition() + Vec3{r * std::cos(angle), 0, -r * std::sin(angle)});
    }
  }
  if (!randomPositions) return;
  Debug::Log("welp " + std::to_string(node()->childCount()));
  // Loops over a copy of the child list, so destroying children cannot disturb the iteration.
  for (Node* c : std::vector<Node*>(node()->children())) world().Destroy(c);
  const int wanted = rnd.Range(minCrystalCount, maxCrystalCount);
  if (outline) outline->SetEnabled(true);
  const Vec3 centre = node()->position();
  int made = 0, tries = 0;
  // The cap of 100 tries ends the loop when few points hit, so made may stay below wanted; without
  // an outline every try fails.
  while (made < wanted && tries < 100) {
    ++tries;
    const float x = centre.x + rnd.Range(-0.5f, 0.5f);
    const float y = centre.y + rnd.Range(-0.5f, 0.5f);
    if (!outline || !outline->OverlapPoint({x, y})) continue;
    Debug::Log(fmt::format("Point in collider ({:.2f}, {:.2f}, {:.2f})", x, y, 0.0f));
    if (!crystal.empty() && world().Instantiate(crystal, node(), {x, y, 0})) ++made;
  }
  Debug::Log("Added " + std::to_string(made) + ", tries " + std::to_string(tries));
  if (outline) outline->SetEnabled(false);
}

}  // namespace sf
