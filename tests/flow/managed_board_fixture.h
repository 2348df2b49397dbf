// The board fixture with the game manager in place of the fake level host: for tests that check a level scene as the
// level flow prepares and plays it.
#pragma once

#include "board/board_fixture.h"
#include "flow/game_manager.h"

namespace sf::test {

class ManagedBoardFixture : public BoardFixture {
 protected:
  ManagedBoardFixture() {
    world.DestroyImmediate(host->node());
    host = nullptr;
    gm = world.CreateNode("GameManager")->AddComponent<GameManager>();
    // A manager whose level-select controls are wired prepares every level scene that loads.
    MenuParts menus;
    menus.changePageLeft = world.CreateNode("ChangePageLeft", gm->node())->AddComponent<Button>();
    gm->menus().Wire(std::move(menus));
    ApplyGameSettings(GameData(), *gm);
    gm->lastLevelId = ProgressData().lastLevelId;
    gm->parts().OPENlastLEVEL = false;  // the tests open their scenes themselves
    gm->delayPowerFx = 0.4f;
    gm->delayPowerLargeFx = 0.5f;
  }

  // These tests power houses without winning: the manager's win sequence stays out of them.
  void SceneLoaded() override { gm->session().SetPrepared(false); }

  GameManager* gm = nullptr;
};

}  // namespace sf::test
