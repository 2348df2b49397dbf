/*
 * Keeps a house's markers, powered state and flashes in step with the deliveries listed in
 * currentResources, and plays its win animation. Start finds the animator, applies the creep,
 * builds the markers and runs a first count. Each later UpdateResources call recounts from the
 * whole list, and Update passes the result on to the animator. Marker nodes, their renderers and
 * markerLit_ share one index, and markerLit_ remembers what was lit so that just the changes bump.
 * Tweens and callbacks can outlast their objects, so they hold references and check them on use.
 */
#include "board/house_script.h"

#include <algorithm>

#include "audio/sounds.h"
#include "board/draw_orders.h"
#include "board/level_host.h"
#include "board/mine_script.h"
#include "board/rocket_script.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/world.h"

namespace sf {


namespace {
enum { kPowerOn, kPowerOff, kWaterOn, kWaterOff };
constexpr float kMarkerBump = 0.15f;

// The rules of the live host's level; none while no host is live.
bool IsRocketLevel() {
  const LevelHost* gm = LevelHost::instance.get();
  return gm && gm->currentLvl == gm->specialLevels.rocketLevel;
}
}  // namespace

// Returns a reference, so the fallback without a host is a static empty string that outlives the
// call.
const std::string& HouseScript::Sprite(int which) const {
  static const std::string none;
  LevelHost* gm = LevelHost::instance.get();
  if (!gm) return none;
  switch (which) {
    case kPowerOn: return gm->powerOn;
    case kPowerOff: return gm->powerOff;
    case kWaterOn: return gm->waterOn;
    default: return gm->waterOff;
  }
}

bool HouseScript::CountsOnly() const { return ignorResourceType || requiredResources.size() > kMatchedNeeds; }

// The flag is set from the component in Start, so the component is checked as well for calls that
// come earlier.
bool HouseScript::IsMine() const { return isMine || GetComponent<MineScript>() != nullptr; }

void HouseScript::Start() {
  // A mine's state is its own: power may have reached it at board start-up, before this first frame.
  if (!IsMine()) powered = false;
  animator = GetComponent<Animator>();
  if (!animator) animator = GetComponentInChildren<Animator>();
  isMine = GetComponent<MineScript>() != nullptr;
  if (IsRocketLevel() && !IsMine()) RocketScript::Dress(*this);
  // Needs the animator found above, and must come before the first count, which reads creeped.
  SetCreeped(creep);
  CreateMarkers(static_cast<int>(requiredResources.size()));
  UpdateResources(0);
}

void HouseScript::Update() {
  Animator* a = animator.get();
  if (!a) return;
  a->SetInteger("power", powered ? 1 : 0);
  if (powered)
    if (LevelHost* gm = LevelHost::instance.get(); gm && gm->isCreepInterface()) a->SetBool("creep", true);
}

void HouseScript::SetCreeped(bool c) {
  if (Animator* a = animator.get()) a->SetBool("creep", c);
  creeped = c;
}

void HouseScript::CreateMarkers(int count) {
  for (const Ref<Node>& m : markers)
    if (Node* n = m.get()) world().Destroy(n);
  // The three lists are indexed together, so they are emptied together.
  markers.clear();
  markerRenderers.clear();
  markerLit_.clear();
  // On a roof, side by side, four to a row (rows of more rising above); beside a rocket's nose, one under another.
  const bool rocket = GetComponent<RocketScript>() != nullptr;
  constexpr int kPerRow = 4;
  constexpr float kSpread = 0.26f;
  for (int i = 0; i < count; ++i) {
    const std::string name = "marker" + std::to_string(i + 1);
    if (rocket) {
      CreateMarker(name, RocketScript::kMarkerX, RocketScript::kMarkerY - kSpread * 1.2f * static_cast<float>(i));
      continue;
    }
    const int row = i / kPerRow, inRow = std::min(kPerRow, count - row * kPerRow);
    // Centres each row on the house by its own length. With five markers the first row sits at
    // -0.39, -0.13, 0.13 and 0.39, and the fifth stands alone at 0, one row up at 0.72.
    const float along = (static_cast<float>(i % kPerRow) - static_cast<float>(inRow - 1) / 2) * kSpread;
    CreateMarker(name, along, 0.4f + 0.32f * static_cast<float>(row));
  }
}

void HouseScript::CreateMarker(const std::string& name, float x, float y) {
  Node* m = world().CreateNode(name, node());
  const Vec3 p = node()->position();
  m->SetPosition({p.x + x, p.y + y, 0});
  m->SetLocalScale({1, 1, 1});
  auto* r = m->AddComponent<SpriteRenderer>();
  r->sprite = CountsOnly() ? anyOff : Sprite(kPowerOff);
  r->layer = DrawLayer::GUI;
  r->order = draw_order::kHouseMarker;
  markers.emplace_back(m);
  markerRenderers.emplace_back(r);
  markerLit_.push_back(0);
}

// The two relative moves cancel out, so the marker ends at the height it started from; a negative
// dy makes it dip instead of hop.
void HouseScript::Bump(Node* marker, float dy) {
  Tweens& tw = world().tweens();
  Sequence s = tw.Sequence();
  s.Append(tw.LocalMoveY(marker, dy, 0.04f).SetRelative().SetEase(Ease::OutSine));
  s.Append(tw.LocalMoveY(marker, -dy, 0.24f).SetRelative().SetEase(Ease::InSine));
  s.SetTarget(marker->id());
}

// A nonzero powerChange is a new delivery of that kind, appended here. Zero means a recount of
// currentResources as it stands, and a list shorter than at the last count then flashes dark.
// Mines return at once and keep their own state.
void HouseScript::UpdateResources(int powerChange) {
  if (IsMine()) return;

  if (powerChange != 0) {
    currentResources.push_back(powerChange);
    FlashPowered();
    if (!powered) {
      // powered still holds the previous count's result here, so just an unpowered house shakes
      // its markers at a kind it doesn't need.
      bool wanted = ignorResourceType;
      for (int r : requiredResources)
        if (r == powerChange) wanted = true;
      if (!wanted)
        for (const Ref<Node>& m : markers)
          if (Node* n = m.get()) world().tweens().ShakePosition(n, 0.3f, 0.1f, 50, 90, true);
    }
  } else if (lastResources.size() > currentResources.size()) {
    FlashPowerDown();
  }

  // Worked out afresh from the whole list, so that a delivery taken away can also switch the house
  // off.
  powered = false;
  if (CountsOnly()) {
    // Every delivery counts, whatever its kind (creep or not); marker i lights with the i-th, in its kind.
    for (size_t i = 0; i < markers.size(); ++i) {
      const int now = i < currentResources.size() ? (currentResources[i] > 0 ? 1 : -1) : 0;
      if (SpriteRenderer* r = markerRenderers[i].get()) r->sprite = now > 0 ? Sprite(kPowerOn) : now < 0 ? Sprite(kWaterOn) : anyOff;
      Node* m = markers[i].get();
      const int before = i < markerLit_.size() ? markerLit_[i] : 0;
      if (m && now != 0 && before != now) Bump(m, kMarkerBump);
      else if (m && now == 0 && before != 0) Bump(m, -kMarkerBump);
      if (i < markerLit_.size()) markerLit_[i] = now;
    }
    powered = currentResources.size() >= requiredResources.size();
  } else if (markers.empty()) {
    // There is nothing to light here. A house with no requirements is powered from its first
    // count, since 0 >= 0.
    powered = currentResources.size() >= requiredResources.size();
  } else {
    // What each marker shows: 1 energy lit, -1 water lit, 0 unlit. There are never more markers than requirements.
    const size_t count = std::min(markers.size(), requiredResources.size());
    std::vector<int> now(markers.size(), 0);
    std::vector<bool> open(requiredResources.size(), true);
    // Creep leaves each requirement open, so the markers go dark and the house loses its power
    // whatever has arrived.
    if (!creeped) {
      // Each delivery closes the first open requirement of its kind, and a surplus one closes
      // none. Needs 1, 1, -1 with deliveries 1, -1, 1, 1 close slots 0, 2 and 1; the last delivery
      // finds no slot, and the house is powered.
      for (int kind : currentResources) {
        for (size_t i = 0; i < requiredResources.size(); ++i) {
          if (!open[i] || requiredResources[i] != kind) continue;
          open[i] = false;
          if (i < count) now[i] = kind > 0 ? 1 : -1;
          break;
        }
      }
    }
    for (size_t i = 0; i < count; ++i) {
      if (SpriteRenderer* r = markerRenderers[i].get())
        r->sprite = Sprite(now[i] > 0 ? kPowerOn : now[i] < 0 ? kWaterOn : requiredResources[i] < 0 ? kWaterOff : kPowerOff);
      Node* m = markers[i].get();
      const int before = i < markerLit_.size() ? markerLit_[i] : 0;
      if (!m) continue;
      if (now[i] != 0 && before != now[i]) Bump(m, kMarkerBump);
      else if (now[i] == 0 && before != 0) Bump(m, -kMarkerBump);
    }
    // Saved after the loop above, which compares against the old values to bump just the markers
    // that changed.
    markerLit_ = now;
    powered = std::find(open.begin(), open.end(), true) == open.end();
  }

  // The next recount compares sizes with this copy to notice a loss.
  lastResources = currentResources;
  pendingPowered = false;
}

void HouseScript::Flash(float r, float g, float b) {
  SpriteRenderer* body = sprite.get();
  if (!body) return;
  body->flashColor = Color(r, g, b, 0);
  // The house may be destroyed while the flash runs, so both closures look it up through this
  // reference on each step.
  Ref<HouseScript> self(this);
  auto get = [self] {
    const HouseScript* h = self.get();
    return h ? h->mix : 0.0f;
  };
  auto set = [self](float v) {
    HouseScript* h = self.get();
    if (!h) return;
    h->mix = v;
    if (SpriteRenderer* s = h->sprite.get()) s->flashMix = v;
  };
  Tweens& tw = world().tweens();
  Sequence s = tw.Sequence();
  // The mix rises to 1 in 0.04 seconds and falls back to 0 in 0.36, which leaves the picture
  // without an overlay.
  s.Append(tw.To(get, set, 1, 0.04f, id()).SetEase(Ease::OutSine));
  s.Append(tw.To(get, set, 0, 0.36f, id()).SetEase(Ease::InSine));
  s.SetTarget(id());
}

// The game always runs here, so there is no editor preview to leave out.
void HouseScript::FlashPowered() { Flash(1, 1, 1); }

void HouseScript::FlashPowerDown() { Flash(0.3f, 0.3f, 0.3f); }

// Starts one vanishing tween per live marker, each perMarkerDelayAdd later than the one before.
// With three markers and a delay of 1 they start at 1, 1.12 and 1.24, and 1.36 is returned. A mine
// adds nothing and returns the delay unchanged.
float HouseScript::MapFinishedTween(float delay) {
  if (GetComponent<MineScript>()) return delay;
  SpawnBubble(delay);
  Tweens& tw = world().tweens();
  for (const Ref<Node>& ref : markers) {
    Node* m = ref.get();
    if (!m) continue;
    Sequence s = tw.Sequence();
    s.AppendInterval(delay);
    s.Append(tw.Scale(m, 0.0f, 0.2f).SetEase(Ease::InSine));
    s.AppendCallback([ref] {
      if (Node* n = ref.get()) n->world().Destroy(n);
    });
    s.SetTarget(m->id());
    delay += perMarkerDelayAdd;
  }
  return delay;
}

void HouseScript::SpawnBubble(float delay) {
  Tweens& tw = world().tweens();
  // The rocket takes off instead of showing a bubble, and on its own clock: it waits 2 seconds
  // whatever the delay, then climbs 10 units in 4.
  if (IsRocketLevel()) {
    if (auto* rocket = GetComponent<RocketScript>()) rocket->Power();
    Sounds::PlayRocket();
    const float y = node()->position().y;
    Sequence s = tw.Sequence();
    s.AppendInterval(2);
    s.Append(tw.MoveY(node(), y + 10, 4).SetEase(Ease::InCirc));
    s.AppendInterval(2.2f);
    s.SetTarget(node()->id());
    return;
  }
  LevelHost* gm = LevelHost::instance.get();
  if (!gm || gm->isCreepInterface()) return;

  const bool creepBubble = gm->specialLevels.creepBubbleLevels.Contains(gm->currentLvl);
  const std::string& templateName = creepBubble ? gm->bubbleCreep : gm->bubbleSmile;
  const Vec3 p = node()->position();
  // Placed 0.3 below its final spot, the distance the tween further down lifts it.
  Node* bubble = world().Instantiate(templateName, node(), {p.x + 0.44f, p.y + 0.1f - 0.3f, 0});
  if (!bubble) return;
  bubble->SetLocalScale({1, 1, 1});
  SpriteRenderer* picture = bubble->GetComponentInChildren<SpriteRenderer>();
  if (picture) {
    // Invisible until the fade-in, because the bubble exists from now on but is due only after the
    // delay.
    picture->color.a = 0;
    if (gm->currentLvl == gm->lastLevelId) picture->layer = DrawLayer::overEverything;
  }

  const float d = delay;
  const float hold = creepBubble ? 2.2f : 1.5f;
  Ref<Node> ref(bubble);
  Ref<Animator> anim(bubble->GetComponentInChildren<Animator>());
  // Steps are inserted at fixed times so that the fade and the rise overlap. With a delay of 1 and
  // a hold of 1.5, the bubble appears at 1, starts to fade out at 2.5 and is destroyed at 2.9,
  // when that fade ends.
  Sequence s = tw.Sequence();
  s.InsertCallback(d, [creepBubble, anim] {
    if (creepBubble)
      if (Animator* a = anim.get()) a->Play(a->state());
    Sounds::PlayBubble();
  });
  if (picture) s.Insert(d, tw.Fade(picture, 1, 0.3f));
  s.Insert(d, tw.MoveY(bubble, bubble->position().y + 0.3f, 0.4f).SetEase(Ease::OutSine));
  if (picture) s.Insert(d + hold, tw.Fade(picture, 0, 0.4f));
  s.InsertCallback(d + 0.4f + hold, [ref] {
    if (Node* n = ref.get()) n->world().Destroy(n);
  });
  s.SetTarget(bubble->id());
}

}  // namespace sf
