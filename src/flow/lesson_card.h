// LessonCard: the window that teaches a piece the first time a level brings it in: a small board playing the piece
// at work as a loop, one sentence in the player's language, and a closing hint. A level shows its card once (the
// preferences remember it); the options' "How to play" shows every card again, one after another.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Node;
class Text;
struct Lesson;

class LessonCard : public Behaviour {
 public:
  Ref<Node> window;  // active while a card shows
  Ref<Node> board;   // the picture's cells are made under it
  Ref<Text> sentence, hint, counter;
  float frameSeconds = 0.8f;  // each picture of the loop
  float boardWidth = 3.2f, boardHeight = 2.1f;  // the room the picture has, in world units

  // A level has been prepared: shows its card unless the player has already seen it.
  void ShowForLevel(const std::string& lesson);
  // "How to play": every card, in the order the levels bring the pieces in.
  void ShowAll();
  // A press, Enter or Space: the next card of How to play, or the card closes.
  void Next();
  // Escape or the back key: every card closes.
  void Close();
  bool Shown() const;
  // The card showing, or empty.
  std::string CurrentLesson() const;
  // The preference that remembers a card was seen.
  static std::string SeenKey(const std::string& lesson) { return "lesson-seen-" + lesson; }

  // Every frame: plays the picture's loop.
  void Update() override;

 private:
  void Open(size_t index);
  void DrawFrame();
  void MarkSeen();
  std::vector<const Lesson*> queue_;
  size_t index_ = 0;
  size_t frame_ = 0;
  float time_ = 0;
};

}  // namespace sf
