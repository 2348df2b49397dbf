/*
 * Plays the scripted part of a win, chosen by comparing the manager's current level with the
 * store's intermission list and a few special level numbers. Start schedules tween callbacks at
 * fixed times, asks the win to wait longer where the show needs it, and returns at once. The
 * callbacks hold a Ref to the manager and look their nodes up again when they fire. The ending's
 * timeline also steers EndingExplosions, which runs per frame, through the shared explosion timer,
 * the explosionsOver_ flag and the figure's active state. RememberFigure has to run before the
 * first ResetFigure, which writes the remembered values back.
 */
#include "flow/special_wins.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "audio/sounds.h"
#include "board/tileset.h"
#include "flow/game_manager.h"
#include "flow/progress.h"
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
  if (Animator* a = n ? n->GetComponentInChildren<Animator>(true) : nullptr) a->Play(a->state());
}

// Null for a missing node as well as for one without a sprite, so callers test one pointer.
SpriteRenderer* SpriteOf(Node* n) { return n ? n->GetComponentInChildren<SpriteRenderer>(true) : nullptr; }

}  // namespace

// Must run before the ending first scales or moves the figure, or the changed size and place would
// be taken for the resting ones.
void SpecialWins::RememberFigure() {
  if (Node* baby = spaceBaby.get()) {
    figureScale_ = baby->localScale();
    figurePosition_ = baby->localPosition();
  }
}

void SpecialWins::ResetFigure() {
  if (Node* overlay = spaceBabyOverlay.get())
    if (SpriteRenderer* r = overlay->GetComponent<SpriteRenderer>())
      overlay->world().tweens().Fade(r, 0, 0.25f).SetEase(Ease::OutSine);
  if (Node* baby = spaceBaby.get()) {
    // The ending grew and moved it; a later visit starts it afresh.
    baby->SetActive(false);
    baby->SetLocalScale(figureScale_);
    baby->SetLocalPosition(figurePosition_);
  }
}

void SpecialWins::HidePictures() {
  for (const Ref<Node>& pic : intermissions)
    if (Node* p = pic.get()) p->SetActive(false);
  if (Text* t = textStrawberriesFinal.get()) t->node()->SetActive(false);
  // Cleared so that a replayed ending explodes again: its timeline sets the flag at 40 s, and
  // EndingExplosions stays silent while it is set.
  explosionsOver_ = false;
  if (Node* o = endingAnimOverlay.get()) o->SetActive(false);
}

void SpecialWins::Start(GameManager& gm) {
  const int level = gm.currentLvl;
  const SaveControl* store = SaveControl::instance.get();
  if (store) {
    const std::vector<int>& list = store->IntermissionLevels;
    const int total = static_cast<int>(store->StrawberriesLevels.size());
    for (size_t i = 0; i < list.size(); ++i) {
      // The position in the list, not the level number, picks the picture, so reordering the
      // store's list changes which postcard a level shows.
      if (list[i] != level) continue;
      int found = 0;
      // Counts the strawberry levels whose entry is exactly 1; each true comparison adds one. At
      // other levels found stays 0.
      if (level == gm.specialLevels.strawberryGateLevel)
        for (int l : store->StrawberriesLevels) found += SaveControl::Entry(store->strawberryGot, l) == 1;
      Node* picture = nullptr;
      // The first four postcards show at each win of their level, the fifth only while
      // strawberries are missing: with 7 of 12 found it shows, with 12 of 12 it does not. Later
      // list entries have no picture.
      if (i < 4) picture = intermissions[i].get();
      else if (i == 4 && found != total) picture = intermissions[4].get();
      if (picture) ShowIntermission(gm, picture);
      if (level == gm.specialLevels.strawberryGateLevel) {
        ServicesManager::WhatNowAchievement();
        if (found != total) StrawberryGate(gm, found, total);
      }
    }
  }
  // Outside the store check, so the ending and the rocket play without a store too.
  if (level == gm.lastLevelId) EndingTimeline(gm);
  if (level == gm.specialLevels.rocketLevel) RocketWin(gm);
}

bool SpecialWins::Skippable(const GameManager& gm) {
  const int level = gm.currentLvl;
  if (gm.win().inWarp() || level >= gm.lastLevelId || level == gm.parts().lastLevelIdBEFOREFAKE) return false;
  if (level == gm.specialLevels.rocketLevel || level == gm.specialLevels.strawberryGateLevel) return false;
  if (const SaveControl* store = SaveControl::instance.get())
    for (int l : store->IntermissionLevels)
      if (l == level) return false;
  // LastWonLevel gives the first level not yet won, hence the strict comparison: if that is 12,
  // level 11 may be skipped and 12 may not. Without a store it gives 0 and no win is skipped.
  return level < Progress::LastWonLevel();
}

void SpecialWins::ShowIntermission(GameManager& gm, Node* picture) {
  TweenEngine& tw = gm.world().tweens();
  Ref<Node> pic = picture;
  if (SpriteRenderer* r = SpriteOf(picture)) {
    // Makes the sprite transparent well before its node is switched on at 5.25 s; the fade-in then
    // runs until 5.5 s.
    tw.Fade(r, 0, 0.05f).SetEase(Ease::OutSine);
    Sequence s = tw.Sequence();
    s.AppendInterval(5.25f).Append(tw.Fade(r, 1, 0.25f).SetEase(Ease::OutSine));
  }
  // A sequence of its own, outside the sprite check, so a picture without a sprite still appears.
  Sequence s = tw.Sequence();
  s.InsertCallback(5.25f, [pic] {
    if (Node* p = pic.get()) {
      p->SetActive(true);
      PlayFromStart(p);
    }
  });
  gm.win().WaitLonger(2);
}

void SpecialWins::StrawberryGate(GameManager& gm, int found, int total) {
  // The level never leaves by itself: the player leaves by picking a level.
  Sounds::VolumeMusic(0);
  gm.win().WaitLonger(999999);
  Ref<GameManager> self = &gm;
  Sequence s = gm.world().tweens().Sequence();
  // The count comes at 5.5 s, just as the postcard has finished fading in. Both numbers are
  // copied, so it shows the state at the moment of the win.
  s.InsertCallback(5.5f, [self, found, total] {
    GameManager* m = self.get();
    Text* t = m ? m->win().special().textStrawberriesFinal.get() : nullptr;
    if (!t) return;
    t->node()->SetActive(true);
    t->SetText(std::to_string(found) + " / " + std::to_string(total));
  });
  s.InsertCallback(7.2f, [self] {
    GameManager* m = self.get();
    if (!m) return;
    m->menus().SetLevelsClosable(false);
    m->menus().SetLevelSelectPage(4);
    m->win().ForgetPowered();  // the win check sets it again in the next frame
    m->menus().ShowLevels();
    m->menus().LevelSelectOnLayer(DrawLayer::overEverything);
    m->menus().pushGoodLevel(m->currentLvl);
  });
}

void SpecialWins::ShakeTheWorld(GameManager& gm, float duration, float strength, int vibrato) {
  if (gm.world().reducedMotion) return;  // the world stands still for a player who asked for less motion
  TweenEngine& tw = gm.world().tweens();
  Camera* cam = gm.world().mainCamera();
  Tileset* board = gm.session().tileset().get();
  const PlayParts& parts = gm.parts();
  // Missing pieces are skipped; the others still shake.
  for (Node* n : {board ? board->node() : nullptr, parts.leftPanel.get(), parts.ground.get(), cam ? cam->node() : nullptr})
    if (n) tw.ShakePosition(n, duration, strength, vibrato, 90, true);
}

void SpecialWins::EndingTimeline(GameManager& gm) {
  ServicesManager::SpaceBabyAchievement();
  TweenEngine& tw = gm.world().tweens();
  // Started now, while the pictures are still hidden; 80 s outlasts the last flash, which ends at
  // 53 s.
  for (size_t i = 0; i < 4 && !gm.world().reducedMotion; ++i)
    if (Node* pic = intermissions[i].get()) tw.ShakePosition(pic, 80, 20, 50, 90, true);
  Ref<GameManager> self = &gm;
  // Each step finds its objects again when it comes: the level may have been left since.
  auto at = [&](float time, std::function<void(GameManager&, SpecialWins&)> step) {
    // Each step gets its own sequence timed from this call, so changing one time does not shift
    // the others.
    Sequence s = tw.Sequence();
    s.InsertCallback(time, [self, step] {
      if (GameManager* m = self.get()) step(*m, m->win().special());
    });
  };
  auto flash = [](GameManager& m, SpecialWins& w, size_t picture, float babyScale) {
    if (Node* o = w.endingAnimOverlay.get()) o->SetActive(true);
    if (Node* baby = w.spaceBaby.get()) m.world().tweens().Scale(baby, babyScale, 0.5f);
    if (Node* pic = w.intermissions[picture].get()) {
      pic->SetActive(true);
      PlayFromStart(pic);
    }
  };
  auto flashOff = [](SpecialWins& w, size_t picture) {
    if (Node* o = w.endingAnimOverlay.get()) o->SetActive(false);
    if (Node* pic = w.intermissions[picture].get()) pic->SetActive(false);
  };
  at(1.2f, [](GameManager& m, SpecialWins& w) {
    ShakeTheWorld(m, 70, 0.2f, 50);
    // The first explosion follows one second after the figure appears, at about 2.2 s.
    w.timerExplode_ = 1;
    // Reaches past the last step at 53 s, whose shake runs until 58 s.
    m.win().WaitLonger(62);
    Sounds::VolumeMusic(0);
    Sounds::PlayEndingBaby();
    if (Node* baby = w.spaceBaby.get()) {
      baby->SetActive(true);
      PlayFromStart(baby);
    }
    if (Node* overlay = w.spaceBabyOverlay.get()) {
      overlay->SetActive(true);
      if (SpriteRenderer* r = SpriteOf(overlay)) m.world().tweens().Fade(r, 1, 55);
    }
  });
  at(2.7f, [](GameManager& m, SpecialWins&) {
    for (const Ref<Node>& h : m.session().houses())
      if (Node* n = h.get()) n->SetActive(false);
  });
  at(10, [flash](GameManager& m, SpecialWins& w) { flash(m, w, 0, 400); });
  at(12, [](GameManager& m, SpecialWins& w) {
    // Ends at 49.5 s, before the step at 50 s moves the figure, so shake and move do not both
    // drive its position.
    if (Node* baby = w.spaceBaby.get()) m.world().tweens().ShakePosition(baby, 37.5f, 10, 70, 90, true);
  });
  at(13, [flashOff](GameManager&, SpecialWins& w) { flashOff(w, 0); });
  at(25.5f, [flash](GameManager& m, SpecialWins& w) { flash(m, w, 1, 800); });
  at(28.5f, [flashOff](GameManager&, SpecialWins& w) { flashOff(w, 1); });
  at(40, [flash](GameManager& m, SpecialWins& w) {
    w.explosionsOver_ = true;
    flash(m, w, 2, 1600);
  });
  at(43, [flashOff](GameManager&, SpecialWins& w) { flashOff(w, 2); });
  at(50, [flash](GameManager& m, SpecialWins& w) {
    flash(m, w, 3, 2400);
    if (Node* baby = w.spaceBaby.get()) m.world().tweens().MoveY(baby, -0.35f, 0.5f);
  });
  at(53, [flashOff](GameManager& m, SpecialWins& w) {
    flashOff(w, 3);
    if (Node* baby = w.spaceBaby.get()) m.world().tweens().ShakePosition(baby, 5, 13, 70, 90, true);
  });
}

void SpecialWins::EndingExplosions(GameManager& gm) {
  if (gm.currentLvl != gm.lastLevelId || !gm.session().tintShown() || explosionsOver_) return;
  Node* baby = spaceBaby.get();
  // The figure is switched on at 1.2 s of the timeline, which holds the explosions back until
  // then.
  if (!baby || !baby->activeSelf()) return;
  World& world = gm.world();
  timerExplode_ -= world.deltaTime();
  if (timerExplode_ > 0) return;
  const TowerSpawnerPro* spawner = gm.towerspawner.get();
  if (spawner && !spawner->towerExplosion.empty()) {
    const float x = world.random().Range(-3.0f, 3.0f);
    const float y = world.random().Range(-2.0f, 2.0f);
    world.Instantiate(spawner->towerExplosion, nullptr, {x, y, 0});
  }
  Sounds::PlayDestroy();
  // Gives 0.15 to 0.30 s to the next one. The timer is set afresh, not added to, so a long frame
  // brings one explosion and no burst.
  timerExplode_ = timeExplode_ + world.random().Range(-0.1f, 0.05f);
}

void SpecialWins::RocketWin(GameManager& gm) {
  ServicesManager::UnlockRocketAchievement();
  Ref<GameManager> self = &gm;
  Sequence s = gm.world().tweens().Sequence();
  // The shake runs from 2 s to 7 s after the win starts.
  s.InsertCallback(2, [self] {
    if (GameManager* m = self.get()) ShakeTheWorld(*m, 5, 0.2f, 50);
  });
}

}  // namespace sf
