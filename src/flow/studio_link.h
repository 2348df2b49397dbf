// What the level flow needs of the level editor above it: the menu's way into the editor, and a trial play, where a
// level being designed is played in place: nothing it does reaches the player's progress, and its win hands the game
// back to the editor instead of moving on to the next level.
#pragma once

#include <functional>

namespace sf {

struct StudioLink {
  // Set by the editor when it is part of the game; the menu bar shows its entry only then.
  static inline std::function<void()> openEditor;
  // Set while a level from the editor is played; called once when it is won (after the win's pictures played).
  static inline std::function<void()> trialWon;
  static bool Trial() { return static_cast<bool>(trialWon); }
};

}  // namespace sf
