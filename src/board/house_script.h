// HouseScript: a house on a tile. It counts every kind of resource that reaches its tile, lights one marker per
// requirement met, and is powered once every requirement is met; at the win its markers vanish and it shows a
// bubble. A house powered by a count of deliveries of any kind shows a spark per delivery it needs, lit in the kind
// that came. On the rocket level the house is the rocket (RocketScript), its markers beside its nose. The same
// behaviour is the house part of a mine, which the mine runs itself.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Animator;
class Node;
class SpriteRenderer;

class HouseScript : public Behaviour {
 public:
  std::vector<int> requiredResources;  // level data: the kinds needed, in order
  std::vector<int> currentResources;   // every kind delivered, in arrival order (also those not needed)
  int size = 0;                        // level data: picks the resource object under the house
  std::vector<Ref<Node>> markers;
  std::vector<Ref<SpriteRenderer>> markerRenderers;  // marker i belongs to requirement i
  float perMarkerDelayAdd = 0.12f;
  bool powered = false;
  bool pendingPowered = false;         // energy is on its way to the house
  bool creep = false;                  // level data: the house starts smothered by creep
  bool creeped = false;
  std::vector<int> lastResources;
  Ref<Animator> animator;
  Ref<SpriteRenderer> sprite;          // the body picture, drawn with the flash overlay
  bool isMine = false;
  bool ignorResourceType = false;      // level data: any kind counts; its markers show a spark until met
  std::string anyOff = "anyOff";       // the open marker of a house that takes any kind (a met one shows the kind)
  float mix = 0;                       // the current flash mix of the body picture

  // Before the first frame: markers, creep and the first count.
  void Start() override;
  // Every frame: the animation follows the powered state.
  void Update() override;

  // Up to this many needs are met kind by kind; a house with more, like one that takes any kind, is powered by as
  // many deliveries of any kind.
  static constexpr size_t kMatchedNeeds = 3;
  bool CountsOnly() const;

  void UpdateResources(int powerChange);
  bool IsPowered() const { return powered; }
  bool IsPendingPowered() const { return pendingPowered; }
  bool IsMine() const;
  bool IsCreeped() const { return creeped; }
  void SetCreeped(bool c);
  void FlashPowered();
  void FlashPowerDown();
  void CreateMarkers(int count);
  void CreateMarker(const std::string& name, float x, float y);
  // The win animation: the bubble, then the markers vanish one after another from `delay` seconds on. Returns the
  // delay after this house's markers, where the next house of the win starts.
  float MapFinishedTween(float delay);
  void SpawnBubble(float delay);

 private:
  void Flash(float r, float g, float b);
  const std::string& Sprite(int which) const;  // 0 powerOn, 1 powerOff, 2 waterOn, 3 waterOff
  void Bump(Node* marker, float dy);

  std::vector<int> markerLit_;  // per marker: 1 energy lit, -1 water lit, 0 unlit
};

}  // namespace sf
