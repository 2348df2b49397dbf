/*
 * Carries a level from its last powered house to the next scene. A check run every frame looks at
 * the houses and, once all of them count as powered, starts the win once per session and runs a
 * clock. When the clock reaches the wait set at that start, the result is saved and the next scene
 * is chosen by level number. Finds made during play are saved the same way, but without marking a
 * win. The session's prepared flag ends the cycle, as the clock stands still once it is cleared.
 */
#include "flow/level_win.h"

#include <algorithm>

#include "audio/sounds.h"
#include "board/house_script.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "flow/game_manager.h"
#include "flow/progress.h"
#include "flow/studio_link.h"
#include "placement/warp_switch.h"
#include "platform/debug.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/full_screen_tint_script.h"
#include "presentation/scene_names.h"
#include "store/save_control.h"
#include "store/services_manager.h"

namespace sf {

// With no houses the last answer stands. An unprepared session reports true without looking at
// them, which keeps NextScene(false) refusing.
void LevelWin::WinCheck() {
  LevelSession& session = gm_.session();
  if (session.houses().empty()) return;
  allPowered_ = true;
  if (!session.prepared()) return;
  for (const Ref<Node>& h : session.houses()) {
    Node* n = h.get();
    const HouseScript* house = n ? n->GetComponent<HouseScript>() : nullptr;
    // A warp switch among the houses never holds up the win, while a house whose node is gone
    // does.
    const bool counts = (house && house->IsPowered()) || (n && n->GetComponent<WarpSwitch>());
    if (!counts) allPowered_ = false;
  }
  if (!allPowered_) {
    // A house losing power during the wait sets the clock back to zero, but the tint flag stays
    // set, so StartWin does not run again.
    timer_ = 0;
    return;
  }
  if (!session.tintShown()) StartWin();
  if (timer_ > 2 && !playedWin_ && gm_.currentLvl != gm_.lastLevelId) {
    Sounds::PlayWinLevel();
    playedWin_ = true;
  }
  timer_ += gm_.world().deltaTime();
  // With the plain wait of 6.8 s the volume is 1.7 - timer_, silent after 1.7 s; a longer wait
  // moves that point later.
  if (powerUpTimeForSceneChange_ < 999 && gm_.currentLvl != gm_.lastLevelId)
    Sounds::VolumeMusic(std::max(0.0f, powerUpTimeForSceneChange_ * 0.25f - timer_));
  // A level won before need not be watched again: a press goes straight on to the next one.
  if (timer_ > 0.3f && timer_ < powerUpTimeForSceneChange_ && gm_.world().input().pointerDown() &&
      SpecialWins::Skippable(gm_))
    timer_ = powerUpTimeForSceneChange_;
  if (timer_ >= powerUpTimeForSceneChange_) {
    if (Text* t = special_.textStrawberriesFinal.get()) t->node()->SetActive(false);
    for (const Ref<Node>& pic : special_.intermissions)
      if (Node* p = pic.get()) p->SetActive(false);
    if (StudioLink::Trial()) {
      // A design's trial play goes back to the editor, not on through the game.
      timer_ = 0;
      // Still prepared, the check would count through the wait again and call trialWon a second
      // time.
      session.SetPrepared(false);
      StudioLink::trialWon();
      return;
    }
    SaveProgress(true);
    changeTierOrScene();
    timer_ = 0;
  }
}

void LevelWin::StartWin() {
  gm_.canDoActions = false;
  gm_.session().BeginWin();
  // The houses' win animations start after a second, one after another.
  const float markerDelay = 1;
  const float tintDelay = markerDelay + 3.3f;
  if (gm_.currentLvl != gm_.lastLevelId) showWhiteTint(true, tintDelay);
  if (Node* fx = gm_.parts().restartFlareFx.get()) fx->SetActive(false);
  if (Button* b = gm_.parts().restartButton.get()) b->interactable = false;
  FinishedTweens(markerDelay);
  for (const Ref<Node>& pic : special_.intermissions)
    if (Node* p = pic.get()) p->SetActive(false);
  // 1 + 3.3 + 2.5 gives 6.8 s. This comes before special_.Start because WaitLonger adds to the
  // value, and assigning it afterwards would wipe out any extra wait.
  powerUpTimeForSceneChange_ = tintDelay + 2.5f;
  special_.Start(gm_);
}

void LevelWin::FinishedTweens(float markerDelay) {
  Tileset* board = gm_.session().tileset().get();
  if (!board) return;
  for (const Ref<Tile>& t : board->allTiles) {
    Tile* tile = t.get();
    if (!tile) continue;
    HouseScript* house = nullptr;
    for (Node* c : tile->node()->children())
      if ((house = c->GetComponentInChildren<HouseScript>(true))) break;
    // Each house returns the delay for the next, so the order of allTiles is the order of the
    // animations; warp switches take up no time.
    if (house && !house->GetComponent<WarpSwitch>()) markerDelay = house->MapFinishedTween(markerDelay);
  }
}

void LevelWin::SaveProgress(bool won) {
  if (StudioLink::Trial()) return;  // a level being designed is no level of the player's
  const LevelSession& session = gm_.session();
  Progress::Record(gm_.currentLvl, session.strawberryGot(), session.warpGot(), session.easterGot(),
                   gm_.menus().languageChosen(), won);
}

// Clearing prepared first keeps WinCheck from running this win again. In a warp level the find is
// recorded before the number drops, so it goes under the same number as the win; NextScene then
// normally adds the one back, as in 13 to 12 to 13.
void LevelWin::changeTierOrScene() {
  gm_.session().SetPrepared(false);
  SaveProgress(true);
  if (warpzone_) {
    GotWarp();
    gm_.currentLvl -= 1;
  }
  NextScene(true);
}

// A call without a win does nothing on the last level. The level before the fake ending loads that
// scene with currentLvl unchanged.
void LevelWin::NextScene(bool wonLvl) {
  if (!wonLvl && allPowered_) return;
  World& world = gm_.world();
  if (gm_.currentLvl == gm_.parts().lastLevelIdBEFOREFAKE) {
    world.scenes().LoadScene(scene::kFakeEnd);
  } else if (gm_.currentLvl != gm_.lastLevelId) {
    gm_.currentLvl += 1;
    world.scenes().LoadScene(gm_.menus().PlayableLevelScene(gm_.currentLvl));
    Sounds::VolumeMusic(0);
  } else if (wonLvl) {
    gm_.currentLvl += 1;
    world.scenes().LoadScene(scene::kEnd);
  }
}

void LevelWin::showWhiteTint(bool fadeIn, float delay) {
  const std::string& tint = gm_.parts().templates.tint;
  if (tint.empty()) return;
  Node* n = gm_.world().Instantiate(tint, nullptr, {});
  FullScreenTintScript* t = n ? n->GetComponentInChildren<FullScreenTintScript>() : nullptr;
  if (!t) return;
  if (fadeIn) t->fadeIn(delay);
  else t->fadeOut(delay);
}

// ---- finds ----

void LevelWin::GotStrawberry() {
  // Set in the session first, because SaveProgress reads the finds from there.
  gm_.session().FoundStrawberry();
  SaveProgress(false);
  gm_.menus().pushGoodLevel(gm_.currentLvl);
  if (SaveControl* store = SaveControl::instance.get(); store && store->CountStrawberries() > 9)
    ServicesManager::FreeganinAchievement();
}

void LevelWin::GotWarp() {
  gm_.session().FoundWarp();
  SaveProgress(false);
  warpzone_ = false;
}

void LevelWin::GotEaster() {
  gm_.session().FoundEaster();
  SaveProgress(false);
  gm_.menus().pushGoodLevel(gm_.currentLvl);
}

void LevelWin::Warp(const std::string& scene) {
  World& world = gm_.world();
  // A gate to a warp level the game does not hold leaves the level as it is (and not marked as a warp level).
  if (!world.scenes().Has(scene)) {
    Debug::LogError("Warping to " + scene + ": there is no such level");
    return;
  }
  if (StudioLink::Trial()) return;  // a design's gate leads nowhere yet
  // Set only after both refusals, as changeTierOrScene would otherwise lower the level number
  // after an ordinary win.
  warpzone_ = true;
  Sounds::VolumeMusic(0);
  Debug::Log("Warping to " + scene);
  world.scenes().LoadScene(scene);
}

}  // namespace sf
