// LevelWin: the check that every house is powered, the win sequence (the houses' animations, the white fade, the win
// sound and the music's fade), the record of the win and of the level's finds, the move to the next scene by level
// number, and the warp levels (a warp level leads back to the level after the one it was found in). The wins that do
// more than fade to the next level are its SpecialWins.
#pragma once

#include <string>

#include "flow/special_wins.h"

namespace sf {

class GameManager;

class LevelWin {
 public:
  explicit LevelWin(GameManager& gm) : gm_(gm) {}

  // The intermission pictures, the strawberry gate, the ending and the rocket, with the pieces the scene wires in.
  SpecialWins& special() { return special_; }
  const SpecialWins& special() const { return special_; }

  // Every house of the level is powered (as the last frame's check found).
  bool allPowered() const { return allPowered_; }
  // The win check looks again before it counts on that (the strawberry gate opens the level select over its win).
  void ForgetPowered() { allPowered_ = false; }
  // Seconds since every house was powered.
  float timer() const { return timer_; }
  // The win's wait grows by `seconds` (a picture shown, the ending's timeline).
  void WaitLonger(float seconds) { powerUpTimeForSceneChange_ += seconds; }
  // The win's wait is over now: the next frame of the win goes on to the next scene (a press during the ending).
  void EndWinWait() { timer_ = powerUpTimeForSceneChange_; }

  // Every frame: the check, and the win under way.
  void WinCheck();
  // The level is won and its wait is over: it is recorded, and the game goes on.
  void changeTierOrScene();
  // The next scene by level number (the fake ending, the next level, the end); without `wonLvl` not while every
  // house is powered.
  void NextScene(bool wonLvl = false);
  // The white fade in (a win) or out (a new level) after `delay` seconds.
  void showWhiteTint(bool fadeIn, float delay);
  // Records the level: its finds and, with `won`, the win.
  void SaveProgress(bool won);

  // ---- warp levels ----
  bool inWarp() const { return warpzone_; }
  void LeaveWarp() { warpzone_ = false; }
  // Loads a warp level, if the game holds it.
  void Warp(const std::string& scene);

  // ---- finds ----
  void GotStrawberry();
  void GotEaster();

  // A level is being prepared: nothing of a win is left.
  void LevelStarts() { playedWin_ = false; }

 private:
  void StartWin();
  // Every house's win animation, the first from `markerDelay` seconds on, the others one after another.
  void FinishedTweens(float markerDelay);
  void GotWarp();

  GameManager& gm_;
  SpecialWins special_;
  bool allPowered_ = false;
  float timer_ = 0;
  bool playedWin_ = false;
  float powerUpTimeForSceneChange_ = 0;
  bool warpzone_ = false;
};

}  // namespace sf
