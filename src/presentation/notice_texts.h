// NoticeTexts: the short words that answer a player who is stuck: why a level select slot or the final gate is shut,
// how many taps the reset still wants, which crate comes next, and that no win is left from the board as it stands.
#pragma once

#include <string>

#include "presentation/language_manager.h"

namespace sf {

class Text;

class NoticeTexts {
 public:
  using Dictionary = LanguageManager::Dictionary;
  // "Win level # first": '#' stands for the level's number as the level select shows it.
  static const Dictionary& WIN_LEVEL_FIRST();
  static const Dictionary& FIND_EVERY_STRAWBERRY();
  // The reset's countdown: `left` (3, 2 or 1) taps more reset the progress.
  static const Dictionary& RESET_COUNTDOWN(int left);
  static const Dictionary& NO_WIN_FROM_HERE();
  // The tag beside the crate that comes out of the gate after the tower waiting there.
  static const Dictionary& NEXT_TOWER();

  // Puts the player's text of `table` on a label, with '#' replaced by `number`.
  static void SetWithNumber(Text& label, const Dictionary& table, int number);
};

}  // namespace sf
