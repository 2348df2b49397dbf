// LessonBook: the cards that teach a piece the first time a level brings it in. Each card has a name that level
// files give (`lesson slide-row`), one sentence in the 13 languages, and a short loop of pictures on a small board
// that shows the piece at work.
#pragma once

#include <string>
#include <vector>

#include "presentation/language_manager.h"

namespace sf {

struct Lesson {
  std::string name;  // as level files write it
  int cols = 3, rows = 3;
  // The loop's pictures, each `rows` lines of `cols` cells, top line first. A cell is a word of layer letters drawn
  // bottom to top over the tile (LessonBook::SpritesOf reads them); '.' is a bare tile.
  std::vector<std::vector<std::vector<std::string>>> frames;
  LanguageManager::Dictionary sentence;
};

class LessonBook {
 public:
  // Every card, in the order the levels first bring the pieces in (How to play shows them in this order).
  static const std::vector<Lesson>& All();
  // The card of that name, or none.
  static const Lesson* Find(const std::string& name);
  // The card names, for messages.
  static std::vector<std::string> Names();
  // The pictures a cell word stacks, bottom to top (the tile first unless the word starts with '_'); an empty list
  // when a letter is unknown.
  static std::vector<std::string> SpritesOf(const std::string& cell, bool* ok = nullptr);
  // The window's own words: the options' button that shows every card again, and the card's closing hint.
  static const LanguageManager::Dictionary& HOW_TO_PLAY();
  static const LanguageManager::Dictionary& TAP_TO_CONTINUE();
};

}  // namespace sf
