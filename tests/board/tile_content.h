// Content for hand-made test boards: children of a tile object the way level files make them, each with its tag and
// a picture named after it.
#pragma once

#include <string>
#include <vector>

#include "board/house_script.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/world.h"

namespace sf::test {

inline Node* AddTileChild(Node* tile, Vec3 at, const std::string& name, const std::string& tag) {
  Node* n = tile->world().CreateNode(name, tile);
  n->SetTag(tag);
  n->SetPosition(at);
  n->AddComponent<SpriteRenderer>()->sprite = name;
  return n;
}

// kind 1 energy, -1 water.
inline Node* AddTileField(Node* tile, Vec3 at, int kind) {
  return AddTileChild(tile, at, kind > 0 ? "energyField" : "waterField", kind > 0 ? "EnergyField" : "WaterField");
}

inline HouseScript* AddTileHouse(Node* tile, Vec3 at, std::vector<int> required, int size) {
  Node* n = AddTileChild(tile, at, "house", "House");
  auto* h = n->AddComponent<HouseScript>();
  h->requiredResources = std::move(required);
  h->size = size;
  h->sprite = n->GetComponent<SpriteRenderer>();
  return h;
}

}  // namespace sf::test
