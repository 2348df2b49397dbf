// GameManager's win: the check that every house is powered, the win sequence (the houses' animations, the white
// fade, the win sound and music fade), the record of the win, and the move to the next scene by level number.
#include "flow/game_manager.h"

#include <algorithm>

#include "audio/sounds.h"
#include "board/house_script.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "flow/progress.h"
#include "flow/studio_link.h"
#include "placement/warp_switch.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/full_screen_tint_script.h"
#include "presentation/scene_names.h"

namespace sf {

void GameManager::WinCheck() {
  if (houses.empty()) return;
  allPowered = true;
  if (!preparedScene) return;
  for (const Ref<Node>& h : houses) {
    Node* n = h.get();
    const HouseScript* house = n ? n->GetComponent<HouseScript>() : nullptr;
    const bool counts = (house && house->IsPowered()) || (n && n->GetComponent<WarpSwitch>());
    if (!counts) allPowered = false;
  }
  if (!allPowered) {
    timer = 0;
    return;
  }
  if (!session_.tintShown) StartWin();
  if (timer > 2 && !playedWin && currentLvl != lastLevelId) {
    Sounds::PlayWinLevel();
    playedWin = true;
  }
  timer += world().deltaTime();
  if (powerUpTimeForSceneChange < 999 && currentLvl != lastLevelId)
    Sounds::VolumeMusic(std::max(0.0f, powerUpTimeForSceneChange * 0.25f - timer));
  // A level won before need not be watched again: a press goes straight on to the next one.
  if (timer > 0.3f && timer < powerUpTimeForSceneChange && world().input().pointerDown() &&
      SpecialWins::Skippable(*this))
    timer = powerUpTimeForSceneChange;
  if (timer >= powerUpTimeForSceneChange) {
    if (Text* t = specialWins.textStrawberriesFinal.get()) t->node()->SetActive(false);
    for (const Ref<Node>& pic : specialWins.intermissions)
      if (Node* p = pic.get()) p->SetActive(false);
    if (StudioLink::Trial()) {
      // A design's trial play goes back to the editor, not on through the game.
      timer = 0;
      preparedScene = false;
      StudioLink::trialWon();
      return;
    }
    CheckSave();
    changeTierOrScene();
    timer = 0;
  }
}

void GameManager::StartWin() {
  canDoActions = false;
  session_.tintShown = true;
  // The houses' win animations start after a second, one after another.
  const float markerDelay = 1;
  const float tintDelay = markerDelay + 3.3f;
  if (currentLvl != lastLevelId) showWhiteTint(true, tintDelay);
  if (Node* fx = restartFlareFx.get()) fx->SetActive(false);
  if (Button* b = restartButton.get()) b->interactable = false;
  FinishedTweens(markerDelay);
  for (const Ref<Node>& pic : specialWins.intermissions)
    if (Node* p = pic.get()) p->SetActive(false);
  powerUpTimeForSceneChange = tintDelay + 2.5f;
  specialWins.Start(*this);
}

void GameManager::FinishedTweens(float markerDelay) {
  Tileset* board = tileset.get();
  if (!board) return;
  for (const Ref<Tile>& t : board->allTiles) {
    Tile* tile = t.get();
    if (!tile) continue;
    HouseScript* house = nullptr;
    for (Node* c : tile->node()->children())
      if ((house = c->GetComponentInChildren<HouseScript>(true))) break;
    if (house && !house->GetComponent<WarpSwitch>()) markerDelay = house->MapFinishedTween(markerDelay);
  }
}

void GameManager::CheckSave() { SaveProgress(true); }

void GameManager::SaveProgress(bool won) {
  if (StudioLink::Trial()) return;  // a level being designed is no level of the player's
  Progress::Record(currentLvl, session_.strawberryGot, session_.warpGot, session_.easterGot, languageChosen, won);
}

void GameManager::changeTierOrScene() {
  preparedScene = false;
  CheckSave();
  if (warpzone) {
    GotWarp();
    currentLvl -= 1;
  }
  NextScene(true);
}

void GameManager::NextScene(bool wonLvl) {
  if (!wonLvl && allPowered) return;
  if (currentLvl == lastLevelIdBEFOREFAKE) {
    LoadScene(scene::kFakeEnd);
  } else if (currentLvl != lastLevelId) {
    currentLvl += 1;
    LoadScene(PlayableLevelScene(currentLvl));
    Sounds::VolumeMusic(0);
  } else if (wonLvl) {
    currentLvl += 1;
    LoadScene(scene::kEnd);
  }
}

void GameManager::showWhiteTint(bool fadeIn, float delay) {
  if (flowTemplates.tint.empty()) return;
  Node* n = world().Instantiate(flowTemplates.tint, nullptr, {});
  FullScreenTintScript* t = n ? n->GetComponentInChildren<FullScreenTintScript>() : nullptr;
  if (!t) return;
  if (fadeIn) t->fadeIn(delay);
  else t->fadeOut(delay);
}

}  // namespace sf
