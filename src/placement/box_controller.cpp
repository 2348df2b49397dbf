/*
 * Moves the level's towers past the gate as a row of boxes, each knowing only its slot number.
 * Restart builds the pool and numbers the boxes from slot 5 up; NextTower(true) then brings the
 * front box to slot 0, and each later NextTower shifts all of them one slot down. A box reaching
 * slot 0 hands its tower to the gate button through a callback. PrevTower shifts the row back, and
 * ReturnTower then offers the tower in slot 0 again. The sign of `moving` drives the belt
 * animation in Update, and arriving boxes reset it to 0.
 */
#include "placement/box_controller.h"

#include <cmath>

#include "board/lvl_settings.h"
#include "placement/event_trigger_proxy.h"
#include "placement/placement_host.h"
#include "placement/tower_box.h"
#include "placement/tower_spawner_pro.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

namespace {
// Prefers the manager set on the controller and falls back to the live one; null when neither has
// a button, so callers test the result.
EventTriggerProxy* ButtonOf(const Ref<PlacementHost>& gm) {
  PlacementHost* m = gm.get();
  if (!m) m = PlacementHost::instance.get();
  return m ? m->towerButton.get() : nullptr;
}
}  // namespace

int BoxController::KindOf(const std::string& towerTemplate) const {
  PlacementHost* m = gameManager ? gameManager.get() : PlacementHost::instance.get();
  TowerSpawnerPro* spawner = m ? m->towerspawner.get() : nullptr;
  return spawner ? spawner->KindOf(towerTemplate) : -1;
}

// Clearing `allBoxes` is what makes InitBoxes build a fresh pool. The gate is emptied too, so it
// holds no tower until the first HandOver.
void BoxController::Restart(LVLsettings* settings) {
  for (auto* list : {&allBoxes, &boxes})
    for (const Ref<TowerBox>& b : *list)
      if (TowerBox* box = b.get()) {
        if (box->tween) box->tween.Kill();
        world().Destroy(box->node());
      }
  allBoxes.clear();
  boxes.clear();
  moving = 0;
  nextFrame = 0;
  timer = 0;
  loopTowers = settings && settings->loopTowers;
  InitBoxes();
  if (EventTriggerProxy* button = ButtonOf(gameManager)) button->SetTowerPrefab("", 0, false);
  Debug::Log("Start BoxManager");

  std::vector<std::string> towers;
  // Empty ids are skipped and the queue closes up: with only ids 0 and 2 filled, their towers take
  // places 0 and 1.
  if (settings)
    for (int id = 0; id < 5; ++id)
      if (std::string t = settings->TowerPrefab(id); !t.empty()) towers.push_back(std::move(t));
  const size_t n = towers.size();
  // A looping level with no tower is refused by the level check; an empty list here simply queues nothing.
  const size_t used = loopTowers && n > 0 ? allBoxes.size() : n;
  // A looping level fills the whole pool by repeating its towers: with three towers, box 4 gets
  // towers[1] but keeps its own order id 4.
  for (size_t i = 0; i < used && i < allBoxes.size(); ++i) {
    TowerBox* box = allBoxes[i].get();
    if (!box) continue;
    box->Init(this, static_cast<int>(i) + 5);
    box->SetPrefab(static_cast<int>(i), towers[i % n]);
    boxes.push_back(box);
  }
}

// Reuses an existing pool. Every box is blanked, so those the level doesn't queue carry no tower.
void BoxController::InitBoxes() {
  boxes.clear();
  if (allBoxes.empty()) {
    for (int i = 0; i < kPoolSize; ++i) {
      Node* n = world().Instantiate(boxPrefab, node(), node()->position());
      TowerBox* box = n ? n->GetComponent<TowerBox>() : nullptr;
      if (!box && n) box = n->AddComponent<TowerBox>();
      if (box) {
        box->controller = this;
        allBoxes.push_back(box);
      }
    }
  }
  for (const Ref<TowerBox>& b : allBoxes)
    if (TowerBox* box = b.get()) {
      box->controller = this;
      box->SetPrefab(0, "");
    }
}

// The opening move subtracts 5 from each slot: the third box goes from 7 to 2, with 0.3 more in
// its second argument than the front box. Later moves subtract 1, so a spent box goes on to -1 and
// below, which lets PrevTower bring it back. The belt runs only if some box was still in slot 1 or
// higher.
void BoxController::NextTower(bool first) {
  Debug::Log(std::string("NextTower ") + (first ? "True" : "False"));
  bool anyWaiting = false;
  // The callbacks run on arrival, when the controller may be gone, so they hold a Ref and test it.
  Ref<BoxController> self = this;
  auto handOver = [self](TowerBox* box) {
    if (BoxController* c = self.get()) c->HandOver(box);
  };
  auto stop = [self](TowerBox* box) {
    if (BoxController* c = self.get()) c->StopMoving(box);
  };
  const auto list = boxes;
  for (const Ref<TowerBox>& b : list) {
    TowerBox* box = b.get();
    if (!box) continue;
    const int s = box->SlotId();
    if (s >= 1) anyWaiting = true;
    if (first) {
      if (s == 5) box->MoveToSlot(0, 1.5f, handOver);
      else box->MoveToSlot(s - 5, (s - 5) * 0.15f + 1.5f, stop);
    } else {
      if (s == 1) box->MoveToSlot(0, 0, handOver);
      else box->MoveToSlot(s - 1, 0, stop);
    }
  }
  if (anyWaiting) moving = 1;
}

void BoxController::HandOver(TowerBox* box) {
  if (EventTriggerProxy* button = ButtonOf(gameManager)) {
    button->SetTowerPrefab(box->GetPrefab(), box->GetId(), true);
    button->Unlock();
  }
  moving = 0;
}

void BoxController::PrevTower() {
  Debug::Log("PrevTower");
  // Stops the row from going back past its start. With three boxes the last stands in slot 2 after
  // the opening; one step back puts it in 3 and the front box in 1, and a further step is refused.
  if (boxes.empty() || !boxes.back() || boxes.back()->SlotId() >= static_cast<int>(boxes.size())) return;
  moving = -1;
  Ref<BoxController> self = this;
  const auto list = boxes;
  for (const Ref<TowerBox>& b : list)
    if (TowerBox* box = b.get())
      box->MoveToSlot(box->SlotId() + 1, 0, [self](TowerBox* t) {
        if (BoxController* c = self.get()) c->StopMoving(t);
      });
  if (EventTriggerProxy* button = ButtonOf(gameManager)) button->SetTowerPrefab("", 0, false);
}

void BoxController::ReturnTower() {
  Debug::Log("ReturnTower");
  for (const Ref<TowerBox>& b : boxes) {
    TowerBox* box = b.get();
    if (!box || box->SlotId() != 0) continue;
    Debug::Log("Unlock box " + box->node()->name());
    if (EventTriggerProxy* button = ButtonOf(gameManager)) {
      button->SetTowerPrefab(box->GetPrefab(), box->GetId(), false);
      button->Unlock();
    }
    return;
  }
  Debug::LogError("ReturnTower - failed! BUG?");
}

void BoxController::StopMoving(TowerBox*) { moving = 0; }

Vec3 BoxController::GetSlotPosition(int slotId) const {
  if (slots.empty()) return node()->position();
  // Slot numbers run beyond both ends of the belt: with six slots, -1 gives slot 0's position and
  // 7 gives slot 5's.
  const int i = slotId < 0 ? 0 : (slotId >= static_cast<int>(slots.size()) ? static_cast<int>(slots.size()) - 1 : slotId);
  Node* slot = slots[static_cast<size_t>(i)].get();
  return slot ? slot->position() : node()->position();
}

TowerBox* BoxController::NextBox() const {
  for (const Ref<TowerBox>& b : boxes) {
    TowerBox* box = b.get();
    if (!box || box->SlotId() != 1 || box->GetPrefab().empty()) continue;
    const SpriteRenderer* r = box->GetComponent<SpriteRenderer>();
    if (r && r->enabled()) return box;
  }
  return nullptr;
}

void BoxController::PlaceNextTag() {
  Node* tag = nextTag.get();
  if (!tag) return;
  TowerBox* box = NextBox();
  if (tag->activeSelf() != (box != nullptr)) tag->SetActive(box != nullptr);
  if (!box) return;
  // Over the crate's foot, reaching down into the gap above the gate but not onto the tower waiting there.
  const Vec3 at = box->node()->position();
  const Vec2 size = NextTagPlateSize();
  // Adding half the height fixes the plate's lower edge 0.1 below the crate's foot, so larger text
  // grows upward.
  tag->SetPosition({at.x, at.y - nextTagFoot - 0.1f + size.y / 2, tag->position().z});
  if (Image* plate = nextTagPlate.get()) plate->size = size;
  if (Image* rim = nextTagRim.get()) rim->size = size + Vec2{0.1f, 0.1f};
}

Vec2 BoxController::NextTagPlateSize() const {
  // A word's width by its letters, in line heights at the player's text size, with a margin each side: a letter
  // 0.45, a Chinese, Japanese or Korean sign 0.8, a joined Arabic letter (shaped or not) 0.3, a Devanagari vowel
  // sign nothing.
  const Text* word = nextTagWord.get();
  if (!word) return {0, 0};
  const std::string& text = word->text();
  float ems = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The text is UTF-8: the first byte gives the sequence length and, masked, the top bits; each
    // following byte adds six. E4 B8 8B becomes 4, 0x138, then 0x4E0B, which counts 0.8.
    const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? c : c & (0x3F >> (length - 1));
    for (size_t k = 1; k < length && i + k < text.size(); ++k)
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    const bool mark = (point >= 0x0900 && point <= 0x0903) || (point >= 0x093A && point <= 0x094F);
    const bool arabic = (point >= 0x0600 && point <= 0x06FF) || (point >= 0xFB50 && point <= 0xFEFF);
    // Arabic must be tested before the 0x1100 limit, or its presentation forms from 0xFB50 up
    // would count 0.8.
    ems += mark ? 0 : arabic ? 0.3f : point >= 0x1100 ? 0.8f : 0.45f;
    i += length;
  }
  const float scale = world().textScale;
  return {(ems + 0.7f) * word->fontSize * scale, 1.4f * word->fontSize * scale};
}

void BoxController::Update() {
  if (moving == 0 || beltFrames.empty()) return;
  timer += world().deltaTime();
  if (timer < frameDuration) return;
  // Keeps the remainder so the pace holds. At most one frame is shown per call: with 0.1 a frame,
  // a 0.25 step leaves 0.15 for the next calls.
  timer -= frameDuration;
  nextFrame += moving;
  const int count = static_cast<int>(beltFrames.size());
  if (nextFrame < 0) nextFrame = count - 1;
  else if (nextFrame >= count) nextFrame = 0;
  if (SpriteRenderer* r = beltRenderer.get()) r->sprite = beltFrames[static_cast<size_t>(nextFrame)];
}

}  // namespace sf
