// The scripted wins: the intermission pictures after their levels, the strawberry gate (a win that stops the game
// while strawberries are missing), the ending level's minute-long timeline with its explosions, and the rocket's
// shake. Everything starts in the first frame of the win, after the standard steps; times count from that frame.
#include <algorithm>

#include "audio/sounds.h"
#include "flow/game_manager.h"
#include "flow/progress.h"
#include "board/tileset.h"
#include "placement/tower_spawner_pro.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "store/save_control.h"
#include "store/services_manager.h"

namespace sf {

namespace {

// Plays the animator of a picture from the start of its state, if it has one.
void PlayFromStart(Node* n) {
  // The `true` also finds an animator on a child that is still inactive. A null node or a picture
  // without an animator is left alone.
  if (Animator* a = n ? n->GetComponentInChildren<Animator>(true) : nullptr) a->Play(a->state());
}

SpriteRenderer* SpriteOf(Node* n) { return n ? n->GetComponentInChildren<SpriteRenderer>(true) : nullptr; }

}  // namespace

// Picks the script for the won level. The intermission branch needs the save store, while the
// ending and rocket checks stand outside it and run without one.
void GameManager::SpecialWin() {
  const SaveControl* store = SaveControl::instance.get();
  if (store) {
    const std::vector<int>& list = store->IntermissionLevels;
    const int total = static_cast<int>(store->StrawberriesLevels.size());
    // The position in the list, not the level number, chooses the picture. The loop goes on after
    // a match, so a level listed twice would run its script twice.
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] != currentLvl) continue;
      int found = 0;
      // Strawberries are counted only on the gate level; on other levels `found` stays 0.
      if (currentLvl == specialLevels.strawberryGateLevel)
        for (int level : store->StrawberriesLevels) found += SaveControl::Entry(SaveControl::strawberryGot, level) == 1;
      Node* picture = nullptr;
      // The first four positions show their picture on every win, the fifth only while
      // strawberries are missing, later ones none. With 7 of 10 found the fifth appears and the
      // gate closes; with 10 of 10 neither happens and the level ends normally.
      if (i < 4) picture = intermissions[i].get();
      else if (i == 4 && found != total) picture = intermissions[4].get();
      if (picture) ShowIntermission(picture);
      if (currentLvl == specialLevels.strawberryGateLevel) {
        ServicesManager::WhatNowAchievement();
        if (found != total) StrawberryGate(found, total);
      }
    }
  }
  if (currentLvl == lastLevelId) EndingTimeline();
  if (currentLvl == specialLevels.rocketLevel) RocketWin();
}

// Wins with a script of their own must play out, so they are ruled out first. The last comparison
// is strict: if LastWonLevel gives 12, level 11 can be skipped but level 12 cannot.
bool GameManager::WinSkippable() const {
  if (warpzone || currentLvl >= lastLevelId || currentLvl == lastLevelIdBEFOREFAKE) return false;
  if (currentLvl == specialLevels.rocketLevel || currentLvl == specialLevels.strawberryGateLevel) return false;
  if (const SaveControl* store = SaveControl::instance.get())
    for (int level : store->IntermissionLevels)
      if (level == currentLvl) return false;
  return currentLvl < Progress::LastWonLevel();
}

// The sprite is made transparent while the picture is still hidden, so that switching it on at
// 5.25 seconds shows no sudden jump. The fade-in starts at the same moment and is complete at 5.5.
void GameManager::ShowIntermission(Node* picture) {
  TweenEngine& tw = world().tweens();
  Ref<Node> pic = picture;
  if (SpriteRenderer* r = SpriteOf(picture)) {
    tw.Fade(r, 0, 0.05f).SetEase(Ease::OutSine);
    Sequence s = tw.Sequence();
    s.AppendInterval(5.25f).Append(tw.Fade(r, 1, 0.25f).SetEase(Ease::OutSine));
  }
  Sequence s = tw.Sequence();
  s.InsertCallback(5.25f, [pic] {
    if (Node* p = pic.get()) {
      p->SetActive(true);
      PlayFromStart(p);
    }
  });
  // Adds to the time StartWin has set, so that must come first: 1 + 3.3 + 2.5 = 6.8 seconds
  // becomes 8.8.
  powerUpTimeForSceneChange += 2;
}

void GameManager::StrawberryGate(int found, int total) {
  // The level never leaves by itself: the player leaves by picking a level.
  Sounds::VolumeMusic(0);
  // The huge value also fails WinCheck's `< 999` test, which keeps its music fade from overwriting
  // the silence set above.
  powerUpTimeForSceneChange += 999999;
  Ref<GameManager> self = this;
  Sequence s = world().tweens().Sequence();
  // The count appears just as the picture reaches full opacity.
  s.InsertCallback(5.5f, [self, found, total] {
    GameManager* gm = self.get();
    Text* t = gm ? gm->textStrawberriesFinal.get() : nullptr;
    if (!t) return;
    t->node()->SetActive(true);
    t->SetText(std::to_string(found) + " / " + std::to_string(total));
  });
  s.InsertCallback(7.2f, [self] {
    GameManager* gm = self.get();
    if (!gm) return;
    gm->canHideOptions = false;
    levelSelectPage = 4;
    gm->allPowered = false;  // the win check sets it again in the next frame
    gm->ShowLevels();
    gm->LevelSelectOnLayer(DrawLayer::overEverything);
    gm->pushGoodLevel(gm->currentLvl);
  });
}

void GameManager::ShakeTheWorld(float duration, float strength, int vibrato) {
  if (world().reducedMotion) return;  // the world stands still for a player who asked for less motion
  TweenEngine& tw = world().tweens();
  Camera* cam = world().mainCamera();
  Tileset* board = tileset.get();
  // Each node gets its own shake, and missing ones are skipped.
  for (Node* n : {board ? board->node() : nullptr, leftPanel.get(), ground.get(), cam ? cam->node() : nullptr})
    if (n) tw.ShakePosition(n, duration, strength, vibrato, 90, true);
}

// Schedules the whole timeline at once. Every step has its own sequence, so its time counts from
// the start of the win and not from the step before.
void GameManager::EndingTimeline() {
  ServicesManager::SpaceBabyAchievement();
  TweenEngine& tw = world().tweens();
  // The pictures start shaking while hidden; 80 seconds outlasts the last one, which goes at 53.
  for (size_t i = 0; i < 4 && !world().reducedMotion; ++i)
    if (Node* pic = intermissions[i].get()) tw.ShakePosition(pic, 80, 20, 50, 90, true);
  Ref<GameManager> self = this;
  // Each step finds its objects again when it comes: the level may have been left since.
  auto at = [&](float time, std::function<void(GameManager&)> step) {
    Sequence s = tw.Sequence();
    // `step` is copied into the callback because it runs long after this function has returned.
    s.InsertCallback(time, [self, step] {
      if (GameManager* gm = self.get()) step(*gm);
    });
  };
  auto flash = [](GameManager& gm, size_t picture, float babyScale) {
    if (Node* o = gm.endingAnimOverlay.get()) o->SetActive(true);
    if (Node* baby = gm.spaceBaby.get()) gm.world().tweens().Scale(baby, babyScale, 0.5f);
    if (Node* pic = gm.intermissions[picture].get()) {
      pic->SetActive(true);
      PlayFromStart(pic);
    }
  };
  // The baby keeps its scale when the picture goes, so it grows from flash to flash: 400, 800,
  // 1600, 2400.
  auto flashOff = [](GameManager& gm, size_t picture) {
    if (Node* o = gm.endingAnimOverlay.get()) o->SetActive(false);
    if (Node* pic = gm.intermissions[picture].get()) pic->SetActive(false);
  };
  at(1.2f, [](GameManager& gm) {
    gm.ShakeTheWorld(70, 0.2f, 50);
    // EndingExplosions counts this down once the baby is active, so the first explosion comes
    // about a second after this step.
    gm.timerExplode = 1;
    // Must be added before the standard 6.8 seconds run out; the scene then changes at about 68.8.
    gm.powerUpTimeForSceneChange += 62;
    Sounds::VolumeMusic(0);
    Sounds::PlayEndingBaby();
    if (Node* baby = gm.spaceBaby.get()) {
      baby->SetActive(true);
      PlayFromStart(baby);
    }
    if (Node* overlay = gm.spaceBabyOverlay.get()) {
      overlay->SetActive(true);
      if (SpriteRenderer* r = SpriteOf(overlay)) gm.world().tweens().Fade(r, 1, 55);
    }
  });
  // The houses are hidden but not destroyed: WinCheck still reads them each frame, and a missing
  // one would count as unpowered and reset the win timer.
  at(2.7f, [](GameManager& gm) {
    for (const Ref<Node>& h : gm.houses)
      if (Node* n = h.get()) n->SetActive(false);
  });
  at(10, [flash](GameManager& gm) { flash(gm, 0, 400); });
  at(12, [](GameManager& gm) {
    // Ends at 49.5, before the move at 50 changes the same position.
    if (Node* baby = gm.spaceBaby.get()) gm.world().tweens().ShakePosition(baby, 37.5f, 10, 70, 90, true);
  });
  at(13, [flashOff](GameManager& gm) { flashOff(gm, 0); });
  at(25.5f, [flash](GameManager& gm) { flash(gm, 1, 800); });
  at(28.5f, [flashOff](GameManager& gm) { flashOff(gm, 1); });
  at(40, [flash](GameManager& gm) {
    // Stops the explosions from here on.
    gm.OkKoniecKonca = true;
    flash(gm, 2, 1600);
  });
  at(43, [flashOff](GameManager& gm) { flashOff(gm, 2); });
  at(50, [flash](GameManager& gm) {
    flash(gm, 3, 2400);
    if (Node* baby = gm.spaceBaby.get()) gm.world().tweens().MoveY(baby, -0.35f, 0.5f);
  });
  at(53, [flashOff](GameManager& gm) {
    flashOff(gm, 3);
    if (Node* baby = gm.spaceBaby.get()) gm.world().tweens().ShakePosition(baby, 5, 13, 70, 90, true);
  });
}

// A countdown by frame time that gives at most one explosion per call.
void GameManager::EndingExplosions() {
  if (currentLvl != lastLevelId || !tintShown || OkKoniecKonca) return;
  Node* baby = spaceBaby.get();
  if (!baby || !baby->activeSelf()) return;
  timerExplode -= world().deltaTime();
  if (timerExplode > 0) return;
  const TowerSpawnerPro* spawner = towerspawner.get();
  if (spawner && !spawner->towerExplosion.empty()) {
    const float x = world().random().Range(-3.0f, 3.0f);
    const float y = world().random().Range(-2.0f, 2.0f);
    world().Instantiate(spawner->towerExplosion, nullptr, {x, y, 0});
  }
  Sounds::PlayDestroy();
  // The random part varies the gap from 0.1 shorter to 0.05 longer than `timeExplode`. Sound and
  // countdown go on even without an explosion prefab.
  timerExplode = timeExplode + world().random().Range(-0.1f, 0.05f);
}

void GameManager::RocketWin() {
  ServicesManager::UnlockRocketAchievement();
  Ref<GameManager> self = this;
  Sequence s = world().tweens().Sequence();
  s.InsertCallback(2, [self] {
    if (GameManager* gm = self.get()) gm->ShakeTheWorld(5, 0.2f, 50);
  });
}

// Changes only the parts that exist at the time of the call, inactive ones included, so
// StrawberryGate calls it after ShowLevels.
void GameManager::LevelSelectOnLayer(DrawLayer layer) {
  Node* levels = levelSelect.get();
  if (!levels) return;
  for (UIElement* e : levels->GetComponentsInChildren<UIElement>(true)) e->layer = layer;
  for (SpriteRenderer* r : levels->GetComponentsInChildren<SpriteRenderer>(true)) r->layer = layer;
  for (Canvas* c : levels->GetComponentsInChildren<Canvas>(true)) c->layer = layer;
}

}  // namespace sf
